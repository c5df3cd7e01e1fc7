// A steady frame of every shipped level allocates nothing on the heap: the autopilot plays each
// level through (one test each), and every frame in which nothing happens but play (no press or release, no
// object made, destroyed, shown or hidden, no component woken, enabled or disabled, no trigger
// contact beginning or ending, no sequence started, no scene load) is counted by the replaced
// operator new of this binary. A regression shows up here, not as a slower benchmark, with the
// call stacks of the first allocating frame of each level on stderr.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/AllocationCounter.h"
#include "support/LevelPlaythrough.h"
#include "unit/platform/system/TempDirectory.h"

namespace tether {
namespace {

// The first frames of a level fill the caches (text, sprite lookups, scratch buffers).
constexpr int kWarmUpFrames = 60;
constexpr int kMaxFrames = 60 * 90;

// The levels to play: every shipped one, or those a build names (the sanitizer build keeps to a
// few, as the autopilot there already plays every level through under ASan + UBSan).
std::vector<std::string> LevelsToPlay() {
  Assets assets(TETHER_TEST_ASSETS);
  std::vector<std::string> levels = test::ShippedLevels(assets);
#ifdef TETHER_STEADY_FRAME_LEVELS
  std::vector<std::string> chosen;
  std::istringstream names(TETHER_STEADY_FRAME_LEVELS);
  for (std::string name; names >> name;) chosen.push_back(name);
  if (!chosen.empty()) levels = chosen;
#endif
  return levels;
}

class SteadyLevelFrame : public ::testing::TestWithParam<std::string> {};

TEST_P(SteadyLevelFrame, AllocatesNothing) {
  Log::SetEcho(false);
  auto assets = std::make_shared<Assets>(TETHER_TEST_ASSETS);
  const std::string& level = GetParam();
  ASSERT_TRUE(assets->HasScene(level)) << level << " is not a shipped level";
  TempDirectory data;
  test::LevelPlaythrough play(assets, level, data.path.string(), test::LevelPlaythrough::Sounds::Ahead);
  World& world = play.world();
  int steadyFrames = 0, allocatingFrames = 0;
  std::ostringstream allocating;
  for (int frame = 0; frame < kMaxFrames && !play.Left(); ++frame) {
    play.Think();
    const bool pressed = !world.input().pending().empty();
    const std::uint64_t loads = world.sceneLoads();
    const std::uint64_t created = world.objectsCreated();
    const std::uint64_t triggers = world.physics().triggerChanges(), sequences = world.sequencesStarted();
    const std::uint64_t hierarchy = world.hierarchyVersion();
    const std::size_t objects = world.AllObjects().size();

    const std::uint64_t before = test::ThreadAllocations();
    test::TraceAllocations(frame >= kWarmUpFrames);
    play.Frame();
    test::TraceAllocations(false);
    const std::uint64_t allocations = test::ThreadAllocations() - before;

    const bool steady = frame >= kWarmUpFrames && !pressed && world.sceneLoads() == loads &&
                        world.objectsCreated() == created && world.AllObjects().size() == objects &&
                        world.physics().triggerChanges() == triggers && world.sequencesStarted() == sequences &&
                        world.hierarchyVersion() == hierarchy;
    if (!steady) continue;
    ++steadyFrames;
    if (allocations == 0) continue;
    if (allocatingFrames++ == 0) {
      std::fprintf(stderr, "%s, frame %d: where a steady frame allocated\n", level.c_str(), frame);
      test::PrintTracedAllocations();
    }
    if (allocatingFrames <= 5) allocating << " frame " << frame << ": " << allocations;
  }
  EXPECT_TRUE(play.Left()) << level << " was not finished by the autopilot";
  EXPECT_GT(steadyFrames, 300) << level;
  EXPECT_EQ(allocatingFrames, 0) << level << ": steady frames that allocated (first five):" << allocating.str();
}

// One test per level, so that the levels play side by side.
INSTANTIATE_TEST_SUITE_P(Shipped, SteadyLevelFrame, ::testing::ValuesIn(LevelsToPlay()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace tether
