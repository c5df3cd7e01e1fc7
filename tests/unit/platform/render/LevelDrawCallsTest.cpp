// A level frame is a handful of draw calls: the world's sprites, the HUD's images and its text
// share the sprite atlas and glows carry their blend in their vertices, so a batch splits only
// where a texture of its own comes in. Counted over shipped levels played to their finish panel by the autopilot.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/Log.h"
#include "platform/render/GlyphAtlas.h"
#include "support/LevelPlaythrough.h"
#include "unit/platform/system/TempDirectory.h"

namespace tether {
namespace {

constexpr std::size_t kDrawCallBudget = 8;
constexpr int kMaxFrames = 60 * 90;

std::string Describe(const DrawList& list) {
  std::ostringstream out;
  for (const DrawBatch& b : list.batches()) {
    out << "\n  " << (b.space == DrawSpace::World ? "world" : "screen") << " layer " << b.sortLayer << " order "
        << b.sortOrder << " texture " << b.texture << " indices " << b.indexCount;
  }
  return out.str();
}

TEST(LevelFrame, StaysWithinTheDrawCallBudgetWithTextOnScreen) {
  Log::SetEcho(false);
  auto assets = std::make_shared<Assets>(TETHER_TEST_ASSETS);
  // The first level (HUD, finish panel), a hinge-hook level, a level in the rain and one in the
  // snow (their weather's particles), and one of the last, longest ones.
  for (const char* level : {"level01", "level07", "level23", "level28", "level31"}) {
    SCOPED_TRACE(level);
    TempDirectory data;
    test::LevelPlaythrough play(assets, level, data.path.string(), test::LevelPlaythrough::Sounds::Ahead);
    std::size_t worst = 0, screenIndices = 0;
    std::string worstFrame;
    for (int frame = 0; frame < kMaxFrames && !play.Left(); ++frame) {
      play.Think();
      play.Frame();
      const DrawList& list = play.drawList();
      for (const DrawBatch& b : list.batches()) screenIndices += b.space == DrawSpace::Screen ? b.indexCount : 0;
      if (list.drawCalls() > worst) {
        worst = list.drawCalls();
        worstFrame = "frame " + std::to_string(frame) + ":" + Describe(list);
      }
    }
    EXPECT_TRUE(play.Left()) << "the autopilot finished the level";
    EXPECT_GT(TextureStore::Shared().glyphs().glyphCount(), 10u) << "the HUD's text was drawn";
    EXPECT_GT(screenIndices, 0u);
    EXPECT_LE(worst, kDrawCallBudget) << worstFrame;
  }
}

}  // namespace
}  // namespace tether
