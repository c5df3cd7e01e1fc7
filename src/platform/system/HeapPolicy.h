#pragma once
// How the process's heap gives memory back. The C library's allocator raises its threshold for
// serving big blocks from their own mappings each time one is freed, so after a start that
// renders the music and paints the sprite atlas on several threads, the freed buffers stay
// resident in the heaps of those threads for good. A fixed threshold hands every big block
// back to the system as it is freed.
//
// Smaller blocks freed by a scene that is torn down leave whole free pages inside the heaps;
// the next levels reuse them in another order and touch pages that the resident set had not
// counted yet, so it creeps up load after load. After every scene load those free pages go
// back to the system (they cost nothing to take again), and the resident set follows what is
// in use.
#include <cstddef>

namespace tether {

class HeapPolicy {
 public:
  /// Blocks at least this big get mappings of their own.
  static constexpr std::size_t kOwnMappingBytes = 128 * 1024;
  /// Call first thing in main, before any thread starts. No effect where the C library has no
  /// such setting.
  static void ReturnBigBlocks();
  /// From now on, every world hands its heaps' free pages back after each scene load.
  static void ReturnFreePagesAfterLoads();
  /// Hands the free pages of every heap back to the system now.
  static void ReturnFreePages();
};

}  // namespace tether
