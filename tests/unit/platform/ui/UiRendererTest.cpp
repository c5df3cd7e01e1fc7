// The UI renderer: texts become quads of real glyphs from the atlas, widgets land on the right
// screen pixels with their button tint, and layouts are reused and dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "unit/platform/ui/UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/render/TextRasterizer.h"
#include "platform/render/TextureStore.h"
#include "platform/ui/UiRenderer.h"

namespace tether::testing {
namespace {

// Text is checked first as a bare alpha mask, then as quads that the UI renderer puts into a draw
// list. The drawing tests build a world from JSON, run the renderer over it and read back the
// vertices of one texture. Renderer and texture store outlive a single draw, so counting cached
// layouts and rasterized glyphs across draws shows what was reused. A draw list must be cleared
// before a build and finished before its batches are read.
TEST(TextRasterizer, RendersGlyphsIntoAnAlphaMask) {
  TextMask mask;
  ASSERT_TRUE(TextRasterizer::Shared().Render("Coins: 7", 36, 0, TextRasterizer::Align::Left, mask))
      << "font: " << TextRasterizer::Shared().fontFile();
  EXPECT_GT(mask.width, 60);
  EXPECT_GE(mask.height, 30);
  // Counts pixels more than half covered. The lower bound rejects a blank mask and the upper one a
  // filled or inverted mask, without tying the test to one font's exact shapes.
  const auto ink = std::count_if(mask.alpha.begin(), mask.alpha.end(), [](std::uint8_t a) { return a > 128; });
  EXPECT_GT(ink, 100) << "glyphs, not an empty box";
  EXPECT_LT(ink, static_cast<long>(mask.alpha.size()) / 2);

  TextMask wide, wrapped;
  ASSERT_TRUE(TextRasterizer::Shared().Render("one two three four", 36, 0, TextRasterizer::Align::Center, wide));
  // Half of the measured one-line width cannot hold the whole text in any font, so a break is
  // certain without a hard-coded width.
  ASSERT_TRUE(TextRasterizer::Shared().Render("one two three four", 36, wide.width / 2, TextRasterizer::Align::Center, wrapped));
  EXPECT_GT(wrapped.height, wide.height) << "wrapping breaks the line";
  // Empty text yields no mask, and the call reports that by returning false.
  EXPECT_FALSE(TextRasterizer::Shared().Render("", 36, 0, TextRasterizer::Align::Left, mask));
}

// The members are new for each test but shared by the draws within it, which is what lets a test
// observe caching.
class UiDrawing : public UiWorld {
 protected:
  DrawList list;
  TextureStore store;
  UiRenderer renderer;
  void Draw(Vec2 screen = {1920, 1080}) {
    list.Clear();
    renderer.Build(*world, list, store, screen);
    list.Finish();
  }
  // Follows the indices rather than the vertex array, so a quad counts as six entries even if its
  // triangles share corners. Entries keep batch and index order, so the last one belongs to
  // whatever was drawn last with that texture. World-space batches are skipped.
  std::vector<DrawVertex> VerticesWithTexture(TextureId id) const {
    std::vector<DrawVertex> out;
    for (const DrawBatch& b : list.batches()) {
      if (b.texture != id || b.space != DrawSpace::Screen) continue;
      for (std::uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i) out.push_back(list.vertices()[list.indices()[i]]);
    }
    return out;
  }
};

TEST_F(UiDrawing, TextIsGlyphQuadsOfTheAtlasLaidOutOnceAndDroppedWhenUnused) {
  Make(CanvasWith({{{"name", "Counter"},
                    {"components", {{{"type", "RectTransform"}, {"sizeDelta", {400, 100}}},
                                    {{"type", "Text"}, {"text", "Coins: 7"}, {"fontSize", 48}}}}}}));
  Draw();
  ASSERT_EQ(renderer.cachedTexts(), 1u);
  TextureId page = 0;
  for (const DrawBatch& b : list.batches()) {
    // Untextured widgets use texture 0, so any other id in screen space here is the glyph page.
    // The only text is short, and the last id found is taken as its page.
    if (b.space == DrawSpace::Screen && b.texture != 0) page = b.texture;
  }
  ASSERT_NE(page, 0u) << "the text was drawn from a glyph page";
  const std::vector<DrawVertex> glyphs = VerticesWithTexture(page);
  EXPECT_EQ(glyphs.size(), 7u * 6) << "one quad per inked glyph of \"Coins: 7\" (the space has none)";
  // Centred in its 400×100 box around the screen centre, one texel per pixel at the reference size.
  float minX = 1e9f, maxX = -1e9f;
  for (const DrawVertex& v : glyphs) { minX = std::min(minX, v.x); maxX = std::max(maxX, v.x); }
  // The tolerance is needed because the ink of the first and last glyphs need not be symmetric
  // within the laid-out line.
  EXPECT_NEAR((minX + maxX) / 2, 960, 3.0);
  const DrawVertex& first = glyphs[0];
  EXPECT_EQ(first.x, std::round(first.x)) << "glyphs sit on whole pixels";

  const std::uint64_t rasterized = store.glyphs().rasterized();
  Draw();
  EXPECT_EQ(store.glyphs().rasterized(), rasterized) << "the same string is not rasterized again";

  Find<Text>("Counter")->SetText("Coins: 8");
  // All the other characters are already in the atlas, so only the 8 may raise the count. Five
  // draws outlast a lifetime of 3 for the unused string, while the new string is used by every
  // draw and stays.
  renderer.textLifetime = 3;
  for (int i = 0; i < 5; ++i) Draw();
  EXPECT_EQ(store.glyphs().rasterized(), rasterized + 1) << "only the new digit";
  EXPECT_EQ(renderer.cachedTexts(), 1u) << "the old string's layout was dropped";
}

// Texts laid out ahead (as a scene loads) are the ones the first frame draws: that frame lays
// out nothing more and draws what a renderer without them draws. A renderer that then draws
// with another store does not reuse layouts of the first store's glyphs.
TEST_F(UiDrawing, TextsLaidOutAheadAreWhatTheFirstFrameDraws) {
  Make(CanvasWith({{{"name", "Title"},
                    {"components", {{{"type", "RectTransform"}, {"sizeDelta", {600, 100}}},
                                    {{"type", "Text"}, {"text", "Level 7"}, {"fontSize", 64}}}}},
                   {{"name", "Hint"},
                    {"components", {{{"type", "RectTransform"}, {"anchoredPosition", {0, -200}}, {"sizeDelta", {300, 200}}},
                                    {{"type", "Text"}, {"text", "Tap and hold to swing"}, {"fontSize", 32}, {"wrap", true}}}}},
                   {{"name", "Hidden"},
                    {"components", {{{"type", "RectTransform"}},
                                    {{"type", "Text"}, {"text", "Paused"}, {"fontSize", 48}, {"enabled", false}}}}}}));
  // Preparing takes the same store and screen size as the later draw, since layouts depend on both
  // the glyphs and the scale.
  renderer.Prepare(*world, store, {1920, 1080});
  EXPECT_EQ(renderer.cachedTexts(), 2u) << "the two texts that draw, not the disabled one";
  Draw();
  EXPECT_EQ(renderer.cachedTexts(), 2u) << "the first frame found every layout ready";
  // A copy, because the same list is cleared and refilled below for the comparison.
  const std::vector<DrawVertex> prepared = list.vertices();

  // A renderer with no layouts shares the store, so its glyphs sit at the same atlas places and
  // the coordinates can be compared exactly, without a tolerance.
  UiRenderer fresh;
  list.Clear();
  fresh.Build(*world, list, store, {1920, 1080});
  list.Finish();
  ASSERT_EQ(prepared.size(), list.vertices().size());
  for (std::size_t i = 0; i < prepared.size(); ++i) {
    EXPECT_EQ(prepared[i].x, list.vertices()[i].x);
    EXPECT_EQ(prepared[i].y, list.vertices()[i].y);
    EXPECT_EQ(prepared[i].u, list.vertices()[i].u);
  }

  TextureStore other;
  list.Clear();
  // The renderer still holds layouts made with the first store, whose atlas coordinates mean
  // nothing in this one. A rasterized count of 0 afterwards would show that they had been reused.
  renderer.Build(*world, list, other, {1920, 1080});
  list.Finish();
  EXPECT_GT(other.glyphs().rasterized(), 0u) << "the glyphs were made in the store drawn with, not reused";
}

TEST_F(UiDrawing, ImagesLandOnTheirScreenPixelsTintedByTheirButton) {
  Make(CanvasWith({{{"name", "Bar"},
                    {"components", {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"pivot", {0, 0}},
                                     {"anchoredPosition", {30, 60}}, {"sizeDelta", {600, 90}}},
                                    {{"type", "Image"}, {"color", {1, 0, 0, 1}}, {"fillMethod", "Horizontal"}, {"fillAmount", 0.5}},
                                    {{"type", "Button"}, {"disabledColor", {0.5, 0.5, 0.5, 0.5}}}}}}}));
  Draw({1280, 720});
  auto vertices = VerticesWithTexture(0);
  // A half fill is expected to shorten the quad: 600 × 0.5 = 300 units, so it ends at 330, or
  // pixel 220.
  ASSERT_EQ(vertices.size(), 6u) << "one quad";
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const DrawVertex& v : vertices) {
    minX = std::min(minX, v.x); maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y); maxY = std::max(maxY, v.y);
  }
  // Canvas (30..330 after the half fill, 60..150) at 2/3 scale, y measured from the top.
  EXPECT_NEAR(minX, 20, 1e-3);
  EXPECT_NEAR(maxX, 220, 1e-3);
  EXPECT_NEAR(minY, 720 - 100, 1e-3);
  EXPECT_NEAR(maxY, 720 - 40, 1e-3);
  EXPECT_EQ(vertices[0].rgba, DrawList::PackColor({1, 0, 0, 1}));

  Find<Button>("Bar")->SetInteractable(false);
  Draw({1280, 720});
  // Red (1, 0, 0, 1) times the tint of 0.5 in every channel gives (0.5, 0, 0, 0.5): alpha is
  // multiplied too. Another draw is needed because the list holds the colours of the previous
  // build.
  EXPECT_EQ(VerticesWithTexture(0)[0].rgba, DrawList::PackColor({0.5f, 0, 0, 0.5f})) << "the disabled tint multiplies";

  // Canvases draw in their sorting order: a second canvas with a higher order comes last.
  Make({{"name", "Overlay"},
        {"components", {{{"type", "Canvas"}, {"sortingOrder", 5}}}},
        {"children", {{{"name", "Veil"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}, {"color", {0, 0, 1, 1}}}}}}}}},
       "overlay");
  Draw();
  const auto all = VerticesWithTexture(0);
  // Make adds to the world instead of replacing it, so the bar's quad is still there: two quads of
  // six entries, with the overlay's blue one last.
  ASSERT_EQ(all.size(), 12u);
  EXPECT_EQ(all.back().rgba, DrawList::PackColor({0, 0, 1, 1}));
}

}  // namespace
}  // namespace tether::testing
