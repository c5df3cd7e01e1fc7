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

// The coverage at a texel of a page: from its texels where the store holds them (RGBA's alpha,
// or the byte of ink), else from the newest patch there (the glyph atlas's own pages hold none).
int InkAt(const Texture& page, int x, int y) {
  const auto at = static_cast<std::size_t>(y) * static_cast<std::size_t>(page.width) + static_cast<std::size_t>(x);
  if (!page.pixels.empty()) return page.bytesPerTexel() == 1 ? page.pixels[at] : page.pixels[at * 4 + 3];
  for (auto p = page.patches.rbegin(); p != page.patches.rend(); ++p) {
    if (x < p->x || y < p->y || x >= p->x + p->width || y >= p->y + p->height) continue;
    const auto i = static_cast<std::size_t>(y - p->y) * static_cast<std::size_t>(p->width) + static_cast<std::size_t>(x - p->x);
    return p->ink ? p->pixels[i] : p->pixels[i * 4 + 3];
  }
  return 0;
}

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
        const int a = InkAt(*page, u0 + x, v0 + y);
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

TEST(GlyphAtlas, AnotherFontDropsEveryGlyphAndEmptiesTheLentRegion) {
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
  EXPECT_EQ(store.Get(lent)->patches.size(), 4u);

  rasterizer.SetFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  EXPECT_GT(atlas.generation(), generation) << "layouts of the old font are stale";
  EXPECT_EQ(atlas.glyphCount(), 0u);
  EXPECT_TRUE(store.Get(lent)->patches.empty()) << "the old font's cells are not kept for a later upload";
  ASSERT_TRUE(atlas.Lay("Menu", 36, 0, Align::Left, layout));
  EXPECT_EQ(atlas.rasterized(), 8u) << "the four glyphs again, in the new font";
  // Each new cell carries its transparent border over the old ink it lands on.
  for (const TexturePatch& p : store.Get(lent)->patches) {
    ASSERT_TRUE(p.ink) << "a glyph's cell is kept as its coverage alone";
    ASSERT_EQ(p.pixels.size(), static_cast<std::size_t>(p.width) * p.height);
    for (int x = 0; x < p.width; ++x) {
      EXPECT_EQ(p.pixels[static_cast<std::size_t>(x)], 0) << "top border";
      EXPECT_EQ(p.pixels[static_cast<std::size_t>(p.height - 1) * p.width + x], 0) << "bottom border";
    }
  }
  rasterizer.SetFontFile(gameFont);
}

// Alpha of the whole-string picture against the layout composed from the atlas: texels that
// differ by more than a blend's shade.
int WrongTexels(const TextureStore& store, const char* text, int size, const GlyphAtlas::Layout& layout) {
  TextMask mask;
  if (!TextRasterizer::Shared().Render(text, size, 0, Align::Left, mask)) return -1;
  if (mask.width != layout.width || mask.height != layout.height) return -2;
  const std::vector<int> picture = Compose(store, layout);
  int wrong = 0;
  for (std::size_t i = 0; i < picture.size(); ++i) wrong += std::abs(picture[i] - mask.alpha[i]) > 24 ? 1 : 0;
  return wrong;
}

// A long session of ever new sizes: the pages stay within their budget (and one more for a frame
// whose glyphs did not fit in the pages it had not used), the texture patches
// kept for a later upload within the pages' area, one font face for every size; a text drawn
// all along keeps its glyphs (never rasterized again) and stays right.
TEST(GlyphAtlas, ALongSessionOfNewSizesStaysWithinThePageBudget) {
  TextRasterizer& rasterizer = TextRasterizer::Shared();
  TextureStore store;
  const TextureId lent = store.Create("lent", 256, 256, {});
  GlyphAtlas atlas(store);
  atlas.AddRegion(lent, 0, 128, 256, 128);
  atlas.SetPageBudget(1);
  const char* hud = "Coins: 42";
  GlyphAtlas::Layout hudLayout, other;
  std::uint64_t laidAt = atlas.generation();
  ASSERT_TRUE(atlas.Lay(hud, 40, 0, Align::Left, hudLayout));
  for (int size = 20; size < 140; ++size) {
    atlas.Tick();
    // The HUD, drawn every frame, from its kept layout while that is current.
    if (atlas.generation() != laidAt) {
      const std::uint64_t before = atlas.rasterized();
      ASSERT_TRUE(atlas.Lay(hud, 40, 0, Align::Left, hudLayout));
      EXPECT_EQ(atlas.rasterized(), before) << "the HUD's glyphs outlived the eviction at " << size << " px";
      laidAt = atlas.generation();
    }
    atlas.Use(hudLayout);
    ASSERT_TRUE(atlas.Lay("Level 12 of 32: a high score!", size, 0, Align::Left, other));
    EXPECT_EQ(WrongTexels(store, "Level 12 of 32: a high score!", size, other), 0) << size << " px";
  }
  EXPECT_GE(atlas.evictions(), 3u);
  EXPECT_LE(atlas.pageCount(), 3u) << "the lent region, one page and one for a frame that straddled a full page";
  EXPECT_EQ(WrongTexels(store, hud, 40, hudLayout), 0);
  for (TextureId id = 1; id < store.count(); ++id) {
    const Texture* t = store.Get(id);
    if (!t) continue;
    std::size_t area = 0;
    for (const TexturePatch& p : t->patches) area += static_cast<std::size_t>(p.width) * p.height;
    EXPECT_LE(area, static_cast<std::size_t>(t->width) * t->height) << t->name << ": patches of given-up cells stay";
  }
  EXPECT_LE(rasterizer.openFonts(), 1u) << "one face serves every size";
}

// Glyphs used in the current tick are never given up: one frame that needs more than the
// budget gets a page over it, and every layout of that frame stays right.
TEST(GlyphAtlas, AFrameNeedingMoreThanTheBudgetGetsAnotherPage) {
  TextureStore store;
  GlyphAtlas atlas(store);
  atlas.SetPageBudget(1);
  atlas.Tick();
  const char* text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::vector<GlyphAtlas::Layout> layouts(4);
  const int sizes[] = {150, 160, 170, 180};
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(atlas.Lay(text, sizes[i], 0, Align::Left, layouts[static_cast<std::size_t>(i)]));
  EXPECT_GT(atlas.pageCount(), 1u);
  EXPECT_EQ(atlas.evictions(), 0u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(WrongTexels(store, text, sizes[i], layouts[static_cast<std::size_t>(i)]), 0) << sizes[i] << " px";
  }
}

// The worker's glyphs are the ones RenderGlyph would make; a new request drops what the last
// one made and nobody took.
TEST(TextRasterizer, PrefetchedGlyphsAreHandedOverOnceAndBounded) {
  TextRasterizer& rasterizer = TextRasterizer::Shared();
  std::vector<std::pair<char32_t, int>> wanted;
  for (char32_t c = 'a'; c <= 'z'; ++c) wanted.emplace_back(c, 37);
  rasterizer.Prefetch(wanted);
  rasterizer.WaitForPrefetch();
  EXPECT_EQ(rasterizer.prefetched(), 26u);
  const std::uint64_t onDemand = rasterizer.rasterizedOnDemand();
  GlyphMask fromWorker, direct;
  ASSERT_TRUE(rasterizer.RenderGlyph('g', 37, fromWorker));
  EXPECT_EQ(rasterizer.rasterizedOnDemand(), onDemand);
  EXPECT_EQ(rasterizer.prefetched(), 25u);
  ASSERT_TRUE(rasterizer.RenderGlyph('g', 37, direct));
  EXPECT_EQ(rasterizer.rasterizedOnDemand(), onDemand + 1) << "handed over once";
  EXPECT_EQ(fromWorker.alpha, direct.alpha);
  EXPECT_EQ(fromWorker.advance, direct.advance);
  EXPECT_EQ(fromWorker.left, direct.left);
  EXPECT_EQ(fromWorker.top, direct.top);

  rasterizer.Prefetch({{'a', 37}, {'Z', 37}});
  rasterizer.WaitForPrefetch();
  EXPECT_EQ(rasterizer.prefetched(), 2u) << "the rest of the last request is dropped";
  rasterizer.Prefetch({});
  EXPECT_EQ(rasterizer.prefetched(), 0u);
}

}  // namespace
}  // namespace tether::testing
