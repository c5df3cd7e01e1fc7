// Free heap pages go back to the system after a scene load: blocks freed in the middle of a
// heap (something still held above them) stay resident until then.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/system/HeapPolicy.h"
#include "unit/platform/core/CoreTestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#define TETHER_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define TETHER_OWN_ALLOCATOR 1
#endif
#endif

namespace tether {
namespace {

[[maybe_unused]] long long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * ::sysconf(_SC_PAGESIZE);
}

TEST(HeapPolicy, ASceneLoadHandsFreedPagesBack) {
#if !defined(__GLIBC__) || !defined(__linux__) || defined(TETHER_OWN_ALLOCATOR)
  GTEST_SKIP() << "the C library's heap and /proc are Linux and glibc's (a sanitizer brings its own heap)";
#else
  Log::SetEcho(false);
  testing::ScratchAssets files;
  files.Write("scenes/first.json", {{"objects", nlohmann::json::array()}});
  World world(WorldSetup{files.Load(), "", 1});
  HeapPolicy::ReturnFreePagesAfterLoads();
  world.LoadSceneNow("first");

  // 24 MiB of small blocks, written to, then all but one in 64 freed: the free runs between
  // the blocks left (the last of them is the heap's top one) stay resident until their pages
  // are handed back.
  constexpr std::size_t kBlock = 4096, kBlocks = 6144, kKeepEvery = 64;
  std::vector<std::unique_ptr<char[]> > blocks;
  blocks.reserve(kBlocks);
  for (std::size_t i = 0; i < kBlocks; ++i) {
    blocks.emplace_back(new char[kBlock]);
    std::memset(blocks.back().get(), 1, kBlock);
  }
  const long long held = ResidentBytes();
  for (std::size_t i = 0; i < kBlocks; ++i) {
    if (i % kKeepEvery != kKeepEvery - 1) blocks[i].reset();
  }
  EXPECT_GT(ResidentBytes(), held - 8ll * 1024 * 1024) << "freed blocks between held ones left at once";

  world.LoadSceneNow("first");
  EXPECT_LT(ResidentBytes(), held - 16ll * 1024 * 1024);
#endif
}

}  // namespace
}  // namespace tether
