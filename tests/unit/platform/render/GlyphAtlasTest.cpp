// The glyph atlas: each glyph is rasterized and packed once per size, cells never overlap and
// spill into a page of their own when the lent region is full, and a laid-out string puts every
// glyph on the texel where the rasterizer's whole-string picture has it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/GlyphAtlas.h"
#include "platform/render/TextRasterizer.h"
#include "platform/render/TextureStore.h"

namespace tether::testing {
namespace {

using Align = TextRasterizer::Align;

// The layout's quads drawn from the atlas's texels into an alpha picture of the layout's box.
std::vector<int> Compose(const TextureStore& store, const GlyphAtlas::Layout& layout) {
  std::vector<int> picture(static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height), 0);
  for (const GlyphAtlas::Quad& q : layout.quads) {
    const Texture* page = store.Get(q.texture);
    if (!page) continue;
    const int u0 = static_cast<int>(std::lround(q.uvMin.x * static_cast<float>(page->width)));
    const int v0 = static_cast<int>(std::lround(q.uvMin.y * static_cast<float>(page->height)));
    const int x0 = static_cast<int>(q.min.x), y0 = static_cast<int>(q.min.y);
    for (int y = 0; y < static_cast<int>(q.max.y - q.min.y); ++y) {
      for (int x = 0; x < static_cast<int>(q.max.x - q.min.x); ++x) {
        const int px = x0 + x, py = y0 + y;
        if (px < 0 || py < 0 || px >= layout.width || py >= layout.height) continue;
        const int a = page->pixels[(static_cast<std::size_t>(v0 + y) * static_cast<std::size_t>(page->width) +
                                    static_cast<std::size_t>(u0 + x)) *
                                       4 +
                                   3];
        int& d = picture[static_cast<std::size_t>(py) * static_cast<std::size_t>(layout.width) +
                         static_cast<std::size_t>(px)];
        d = d + a * (255 - d) / 255;
      }
    }
  }
  return picture;
}

TEST(GlyphAtlas, LaysTextOutOnTheTexelsOfTheWholeStringPicture) {
  struct Case {
    const char* text;
    int size, wrap;
    Align align;
  };
  const Case cases[] = {
      {"Shop", 24, 155, Align::Center},
      {"Tetherline", 113, 933, Align::Center},
      {"Tap to hook, hold to swing, let go to fly", 32, 933, Align::Center},
      {"Shop", 35, 240, Align::Center},
      {"Settings", 35, 267, Align::Center},
      {"II", 36, 73, Align::Center},
      {"0", 43, 213, Align::Left},
      {"0", 43, 213, Align::Right},
      {"Shop", 35, 240, Align::Right},
      {"+30 coins", 24, 130, Align::Center},
      {"Tap to hook, hold to swing, let go to fly", 36, 0, Align::Center},
      {"Tap to hook, hold to swing, let go to fly", 36, 500, Align::Center},
      {"one two three four five six", 36, 120, Align::Left},
      {"one two three four five six", 20, 120, Align::Right},
      {"Hold to fly  ", 36, 120, Align::Center},
      {"Level 12\nCoins: 48", 54, 0, Align::Right},
      {"jump, AVA To. gj", 81, 0, Align::Left},
      {"Unbreakablewordthatiswide tail", 24, 100, Align::Left},
      {"Größe: 5 €", 36, 0, Align::Center},
      {"jog on\njump  twice\n", 36, 160, Align::Right},
      {"Resume   Restart Menu", 36, 140, Align::Center},
  };
  TextureStore store;
  GlyphAtlas atlas(store);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.size) + " px, wrap " + std::to_string(c.wrap));
    TextMask mask;
    ASSERT_TRUE(TextRasterizer::Shared().Render(c.text, c.size, c.wrap, c.align, mask));
    GlyphAtlas::Layout layout;
    ASSERT_TRUE(atlas.Lay(c.text, c.size, c.wrap, c.align, layout));
    ASSERT_EQ(layout.width, mask.width);
    ASSERT_EQ(layout.height, mask.height);
    const std::vector<int> picture = Compose(store, layout);
    int wrong = 0, worst = 0;
    for (std::size_t i = 0; i < picture.size(); ++i) {
      const int d = std::abs(picture[i] - mask.alpha[i]);
      worst = std::max(worst, d);
      wrong += d > 24 ? 1 : 0;  // glyphs that touch blend a shade differently; a misplaced one does not
    }
    EXPECT_EQ(wrong, 0) << "worst texel off by " << worst;
  }
}

TEST(GlyphAtlas, RasterizesEachGlyphOncePerSizeIntoCellsThatNeverOverlap) {
  TextureStore store;
  const TextureId lent = store.Create("lent", 256, 256, {});
  GlyphAtlas atlas(store);
  atlas.AddRegion(lent, 0, 128, 256, 128);
  GlyphAtlas::Layout layout;
  ASSERT_TRUE(atlas.Lay("Coins: 7", 36, 0, Align::Left, layout));
  const auto afterFirst = atlas.rasterized();
  EXPECT_EQ(afterFirst, 8u) << "C o i n s : space 7, one each";
  ASSERT_TRUE(atlas.Lay("Coins: 7", 36, 0, Align::Left, layout));
  ASSERT_TRUE(atlas.Lay("Coins: 77", 36, 0, Align::Left, layout));
  EXPECT_EQ(atlas.rasterized(), afterFirst) << "known glyphs are found, not rasterized again";
  ASSERT_TRUE(atlas.Lay("Coins: 8", 36, 0, Align::Left, layout));
  EXPECT_EQ(atlas.rasterized(), afterFirst + 1) << "only the new digit";
  ASSERT_TRUE(atlas.Lay("Coins: 8", 24, 0, Align::Left, layout));
  EXPECT_EQ(atlas.rasterized(), afterFirst + 1 + 8) << "another size is another set of glyphs";
  EXPECT_EQ(atlas.pageCount(), 1u);
  for (const GlyphAtlas::Quad& q : layout.quads) {
    EXPECT_EQ(q.texture, lent);
    EXPECT_GE(q.uvMin.y, 0.5f) << "inside the lent region";
  }

  // Enough glyphs to fill the lent region: the rest go to a page of the atlas's own.
  struct Cell {
    TextureId texture;
    float x0, y0, x1, y1;
  };
  std::vector<Cell> cells;
  for (char32_t c = 'A'; c <= 'Z'; ++c) {
    const GlyphAtlas::Glyph* g = atlas.Find(c, 48);
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->texture, 0u);
    cells.push_back({g->texture, g->uvMin.x, g->uvMin.y, g->uvMax.x, g->uvMax.y});
  }
  EXPECT_EQ(atlas.pageCount(), 2u);
  const Texture* lentTexture = store.Get(lent);
  EXPECT_FALSE(lentTexture->patches.empty()) << "a glyph reaches the lent texture as a patch";
  for (std::size_t i = 0; i < cells.size(); ++i) {
    for (std::size_t j = i + 1; j < cells.size(); ++j) {
      const Cell& a = cells[i];
      const Cell& b = cells[j];
      const bool apart = a.texture != b.texture || a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
      EXPECT_TRUE(apart) << "cells " << i << " and " << j << " overlap";
    }
  }
}

TEST(GlyphAtlas, AnotherFontDropsEveryGlyphAndClearsTheLentRegion) {
  TextRasterizer& rasterizer = TextRasterizer::Shared();
  GlyphMask probe;
  ASSERT_TRUE(rasterizer.RenderGlyph('A', 36, probe));  // the game's font is found and open
  const std::filesystem::path gameFont = rasterizer.fontFile();
  TextureStore store;
  const TextureId lent = store.Create("lent", 256, 256, {});
  GlyphAtlas atlas(store);
  atlas.AddRegion(lent, 0, 0, 256, 256);
  GlyphAtlas::Layout layout;
  ASSERT_TRUE(atlas.Lay("Menu", 36, 0, Align::Left, layout));
  const std::uint64_t generation = atlas.generation();
  const std::size_t patches = store.Get(lent)->patches.size();

  rasterizer.SetFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  EXPECT_GT(atlas.generation(), generation) << "layouts of the old font are stale";
  EXPECT_EQ(atlas.glyphCount(), 0u);
  const TexturePatch& cleared = store.Get(lent)->patches.at(patches);
  EXPECT_EQ(cleared.width * cleared.height, 256 * 256) << "the region is transparent again for new cells";
  ASSERT_TRUE(atlas.Lay("Menu", 36, 0, Align::Left, layout));
  EXPECT_EQ(atlas.rasterized(), 8u) << "the four glyphs again, in the new font";
  rasterizer.SetFontFile(gameFont);
}

}  // namespace
}  // namespace tether::testing
