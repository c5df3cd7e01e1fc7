// The UI renderer: texts become textures with real glyphs, widgets land on the right screen
// pixels with their button tint, and text textures are reused and released.
#include <gtest/gtest.h>

#include <algorithm>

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

int CoveredTexels(const Texture& t) {
  int n = 0;
  for (std::size_t i = 3; i < t.pixels.size(); i += 4) n += t.pixels[i] > 128 ? 1 : 0;
  return n;
}

TEST(TextRasterizer, RendersGlyphsIntoAnAlphaMask) {
  TextMask mask;
  ASSERT_TRUE(TextRasterizer::Shared().Render("Coins: 7", 36, 0, TextRasterizer::Align::Left, mask))
      << "font: " << TextRasterizer::Shared().fontFile();
  EXPECT_GT(mask.width, 60);
  EXPECT_GE(mask.height, 30);
  const auto ink = std::count_if(mask.alpha.begin(), mask.alpha.end(), [](std::uint8_t a) { return a > 128; });
  EXPECT_GT(ink, 100) << "glyphs, not an empty box";
  EXPECT_LT(ink, static_cast<long>(mask.alpha.size()) / 2);

  TextMask wide, wrapped;
  ASSERT_TRUE(TextRasterizer::Shared().Render("one two three four", 36, 0, TextRasterizer::Align::Center, wide));
  ASSERT_TRUE(TextRasterizer::Shared().Render("one two three four", 36, wide.width / 2, TextRasterizer::Align::Center, wrapped));
  EXPECT_GT(wrapped.height, wide.height) << "wrapping breaks the line";
  EXPECT_FALSE(TextRasterizer::Shared().Render("", 36, 0, TextRasterizer::Align::Left, mask));
}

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
  std::vector<DrawVertex> VerticesWithTexture(TextureId id) const {
    std::vector<DrawVertex> out;
    for (const DrawBatch& b : list.batches()) {
      if (b.texture != id || b.space != DrawSpace::Screen) continue;
      for (std::uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i) out.push_back(list.vertices()[list.indices()[i]]);
    }
    return out;
  }
};

TEST_F(UiDrawing, TextRendersANonEmptyTextureThatIsReusedAndReleased) {
  Make(CanvasWith({{{"name", "Counter"},
                    {"components", {{{"type", "RectTransform"}, {"sizeDelta", {400, 100}}},
                                    {{"type", "Text"}, {"text", "Coins: 7"}, {"fontSize", 48}}}}}}));
  Draw();
  ASSERT_EQ(renderer.cachedTexts(), 1u);
  TextureId textTexture = 0;
  for (const DrawBatch& b : list.batches()) {
    if (b.space == DrawSpace::Screen && b.texture != 0) textTexture = b.texture;
  }
  ASSERT_NE(textTexture, 0u) << "the text was drawn with a texture of its own";
  const Texture* t = store.Get(textTexture);
  ASSERT_NE(t, nullptr);
  EXPECT_GT(CoveredTexels(*t), 100);
  // Centred in its 400×100 box around the screen centre.
  float minX = 1e9f, maxX = -1e9f;
  for (const DrawVertex& v : VerticesWithTexture(textTexture)) { minX = std::min(minX, v.x); maxX = std::max(maxX, v.x); }
  EXPECT_NEAR((minX + maxX) / 2, 960, 1.0);
  EXPECT_NEAR(maxX - minX, t->width, 0.5) << "one texel per pixel at the reference size";

  const std::size_t textures = store.count();
  Draw();
  EXPECT_EQ(store.count(), textures) << "the same string is not rasterized again";

  Find<Text>("Counter")->SetText("Coins: 8");
  renderer.textLifetime = 3;
  for (int i = 0; i < 5; ++i) Draw();
  EXPECT_EQ(renderer.cachedTexts(), 1u) << "the old string's texture was released";
  EXPECT_EQ(store.Get(textTexture), nullptr);
}

TEST_F(UiDrawing, ImagesLandOnTheirScreenPixelsTintedByTheirButton) {
  Make(CanvasWith({{{"name", "Bar"},
                    {"components", {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"pivot", {0, 0}},
                                     {"anchoredPosition", {30, 60}}, {"sizeDelta", {600, 90}}},
                                    {{"type", "Image"}, {"color", {1, 0, 0, 1}}, {"fillMethod", "Horizontal"}, {"fillAmount", 0.5}},
                                    {{"type", "Button"}, {"disabledColor", {0.5, 0.5, 0.5, 0.5}}}}}}}));
  Draw({1280, 720});
  auto vertices = VerticesWithTexture(0);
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
  EXPECT_EQ(VerticesWithTexture(0)[0].rgba, DrawList::PackColor({0.5f, 0, 0, 0.5f})) << "the disabled tint multiplies";

  // Canvases draw in their sorting order: a second canvas with a higher order comes last.
  Make({{"name", "Overlay"},
        {"components", {{{"type", "Canvas"}, {"sortingOrder", 5}}}},
        {"children", {{{"name", "Veil"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}, {"color", {0, 0, 1, 1}}}}}}}}},
       "overlay");
  Draw();
  const auto all = VerticesWithTexture(0);
  ASSERT_EQ(all.size(), 12u);
  EXPECT_EQ(all.back().rgba, DrawList::PackColor({0, 0, 1, 1}));
}

}  // namespace
}  // namespace tether::testing
