// A scene's texts are rasterized while it loads, and the printable ASCII of their sizes by the
// rasterizer's worker: playing a level to its finish panel (level 25 also shows the milestone
// panel) rasterizes no glyph inside a frame.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/TextRasterizer.h"
#include "support/LevelPlaythrough.h"
#include "unit/platform/system/TempDirectory.h"

namespace tether {
namespace {

constexpr int kMaxFrames = 60 * 90;

TEST(TextWarmup, ALevelPlayedToItsFinishRasterizesNoGlyphInAFrame) {
  Log::SetEcho(false);
  auto assets = std::make_shared<Assets>(TETHER_TEST_ASSETS);
  TextRasterizer& rasterizer = TextRasterizer::Shared();
  for (const char* level : {"level01", "level25"}) {
    SCOPED_TRACE(level);
    TempDirectory data;
    test::LevelPlaythrough play(assets, level, data.path.string(), test::LevelPlaythrough::Sounds::Ahead);
    rasterizer.WaitForPrefetch();  // the worker had the first seconds of play to finish in
    std::uint64_t afterLoad = rasterizer.rasterizedOnDemand();
    std::uint64_t loads = play.world().sceneLoads();
    for (int frame = 0; frame < kMaxFrames && !play.Left(); ++frame) {
      play.Think();
      play.Frame();
      if (play.world().sceneLoads() != loads) {  // a failed run reloads the level, which warms as it loads
        loads = play.world().sceneLoads();
        afterLoad = rasterizer.rasterizedOnDemand();
        continue;
      }
      ASSERT_EQ(rasterizer.rasterizedOnDemand(), afterLoad) << "frame " << frame << " rasterized a glyph";
    }
    EXPECT_TRUE(play.Left()) << "the autopilot finished the level";
  }
}

}  // namespace
}  // namespace tether
