#pragma once
// How the process's heap gives memory back. The C library's allocator raises its threshold for
// serving big blocks from their own mappings each time one is freed, so after a start that
// renders the music and paints the sprite atlas on several threads, the freed buffers stay
// resident in the heaps of those threads for good. A fixed threshold hands every big block
// back to the system as it is freed.
#include <cstddef>

namespace tether {

class HeapPolicy {
 public:
  /// Blocks at least this big get mappings of their own.
  static constexpr std::size_t kOwnMappingBytes = 128 * 1024;
  /// Call first thing in main, before any thread starts. No effect where the C library has no
  /// such setting.
  static void ReturnBigBlocks();
};

}  // namespace tether
