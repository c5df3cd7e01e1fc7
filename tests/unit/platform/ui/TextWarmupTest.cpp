// A scene's texts are rasterized while it loads, and the printable ASCII of their sizes by the
// rasterizer's worker: playing a level to its finish panel (level 25 also shows the milestone
// panel) rasterizes no glyph inside a frame. The digits of the texts on screen (the counters) and
// the banner's titles are in the atlas as soon as the load is over, before the worker has done
// anything.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/TextRasterizer.h"
#include "platform/render/TextureStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"
#include "progress/Achievements.h"
#include "ui/AchievementBanner.h"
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

TEST(TextWarmup, TheCountersDigitsAndTheBannersTitlesAreMadeByTheLoad) {
  Log::SetEcho(false);
  auto assets = std::make_shared<Assets>(TETHER_TEST_ASSETS);
  TempDirectory data;
  test::LevelPlaythrough play(assets, "level01", data.path.string(), test::LevelPlaythrough::Sounds::Ahead);
  GlyphAtlas& atlas = TextureStore::Shared().glyphs();
  std::vector<std::pair<char32_t, int>> missing;
  int sizes = 0;
  for (Canvas* canvas : Canvas::RootCanvases(play.world())) {
    const float k = canvas->ScaleFactor(test::LevelPlaythrough::kScreen);
    for (Text* text : canvas->gameObject()->GetComponentsInChildren<Text>(true)) {
      if (text->fontSize <= 0) continue;
      const int size = UiRenderer::PixelSize(text->fontSize, k);
      if (text->gameObject()->activeInHierarchy() && text->enabled()) {  // on screen: the HUD's counters
        ++sizes;
        atlas.Missing("0123456789", size, missing);
      }
      for (const std::string& later : text->laterTexts) atlas.Missing(later, size, missing);
    }
  }
  EXPECT_GT(sizes, 1);
  EXPECT_TRUE(missing.empty()) << missing.size() << " glyphs left to the worker, the first of size "
                               << (missing.empty() ? 0 : missing.front().second);
  // The banner knows every title it may show.
  AchievementBanner* banner = nullptr;
  play.world().ForEachObject([&](GameObject& o) {
    if (!banner) banner = o.GetComponent<AchievementBanner>();
  });
  ASSERT_NE(banner, nullptr);
  ASSERT_NE(banner->titleText.Get(), nullptr);
  EXPECT_EQ(banner->titleText.Get()->laterTexts.size(), static_cast<std::size_t>(Achievements::kCount));
}

}  // namespace
}  // namespace tether
