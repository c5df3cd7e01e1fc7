// Region patches and GPU-only textures: a patch lands in the texels while the store holds them
// and is kept for backends that upload after it; a GPU-only texture's texels go to the first
// upload, and its repaint brings back the same picture for a later one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/ProceduralArt.h"
#include "platform/render/TextureStore.h"

namespace tether::testing {
namespace {

// The cast on the first factor makes the whole product std::size_t; v fills all four bytes of a
// texel, so alpha takes the same value as the colours.
std::vector<std::uint8_t> Solid(int w, int h, std::uint8_t v) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, v);
}

TEST(TextureStorePatches, LandInTheTexelsAndStayInOrderForLaterUploads) {
  TextureStore store;
  // Empty texels give a full-size page of zero bytes, which the check beside the region relies on.
  const TextureId id = store.Create("page", 4, 4, {});
  // Read before any patch, so the comparison below shows whether patching moved it.
  const auto version = store.Get(id)->version;
  ASSERT_TRUE(store.UpdateRegion(id, 1, 2, 2, 1, Solid(2, 1, 7)));
  ASSERT_TRUE(store.UpdateRegion(id, 3, 0, 1, 1, Solid(1, 1, 9)));
  const Texture* t = store.Get(id);
  EXPECT_EQ(t->version, version) << "a patch is not a whole change: backends upload only the region";
  // Byte offset is (row * width + column) * 4 + channel. The patch covers columns 1 and 2 of row
  // 2, so bytes 36 to 43: this is the first, the next line reads the last, and byte 44 after it
  // must still be 0.
  EXPECT_EQ(t->pixels[(2 * 4 + 1) * 4], 7);
  EXPECT_EQ(t->pixels[(2 * 4 + 2) * 4 + 3], 7);
  EXPECT_EQ(t->pixels[(2 * 4 + 3) * 4], 0) << "beside the region nothing changed";
  EXPECT_EQ(t->pixels[3 * 4], 9);
  ASSERT_EQ(t->patches.size(), 2u);
  // Serials rise in the order the patches were made, and the texture repeats the newest one, so
  // comparing a single number tells whether anything newer has arrived.
  EXPECT_LT(t->patches[0].serial, t->patches[1].serial);
  EXPECT_EQ(t->patchSerial, t->patches[1].serial);

  struct Bad {
    int x, y, w, h;
    std::size_t bytes;
  };
  // Each case breaks one rule only: columns 3 and 4 of a width of 4, a negative column, three
  // bytes for a four-byte texel, and row 4 of rows 0 to 3. The byte count is right wherever the
  // rectangle is wrong, so the bounds check alone must refuse it.
  for (const Bad& b : {Bad{3, 0, 2, 1, 8}, Bad{-1, 0, 1, 1, 4}, Bad{0, 0, 1, 1, 3}, Bad{0, 4, 1, 1, 4}}) {
    EXPECT_FALSE(store.UpdateRegion(id, b.x, b.y, b.w, b.h, std::vector<std::uint8_t>(b.bytes, 1)))
        << b.x << "," << b.y << " " << b.w << "x" << b.h;
  }
  EXPECT_FALSE(store.UpdateRegion(0, 0, 0, 1, 1, Solid(1, 1, 0))) << "texture 0 stays white";
  // A refused patch must leave no entry behind, or later uploads would replay it.
  EXPECT_EQ(store.Get(id)->patches.size(), 2u);

  ASSERT_TRUE(store.Update(id, 4, 4, Solid(4, 4, 1)));
  EXPECT_TRUE(store.Get(id)->patches.empty()) << "a whole change makes earlier patches moot";
}

TEST(TextureStorePatches, APremultipliedTextureKeepsItsTexelsPremultipliedAndItsPatchesStraight) {
  TextureStore store;
  TextureOptions premultiplied;
  premultiplied.premultiplied = true;
  const TextureId id = store.Create("page", 2, 1, {}, premultiplied);
  ASSERT_TRUE(store.UpdateRegion(id, 1, 0, 1, 1, {200, 100, 255, 128}));
  const Texture* t = store.Get(id);
  // Colour times alpha over 255: 200 * 128 / 255 is 100, 100 * 128 / 255 is 50 and 255 * 128 / 255
  // is 128; alpha itself stays 128. The texel outside the patch stays zero.
  const std::vector<std::uint8_t> expected = {0, 0, 0, 0, 100, 50, 128, 128};
  EXPECT_EQ(t->pixels, expected) << "what a backend uploads as it is";
  ASSERT_EQ(t->patches.size(), 1u);
  EXPECT_EQ(t->patches[0].pixels, (std::vector<std::uint8_t>{200, 100, 255, 128}))
      << "patches are premultiplied on upload";
}

// A glyph's cell is white ink at a coverage: its patch keeps one byte a texel and reads back as
// the RGBA patch of the same white would.
TEST(TextureStorePatches, AnInkPatchKeepsItsCoverageAndReadsAsWhiteRgba) {
  // Both ends, the smallest step above clear and a middle value, where rounding or a lost coverage
  // would show.
  const std::vector<std::uint8_t> coverage = {0, 1, 128, 255};
  std::vector<std::uint8_t> white;
  for (const std::uint8_t a : coverage) white.insert(white.end(), {255, 255, 255, a});
  for (const bool premultiplied : {false, true}) {
    TextureStore store;
    TextureOptions options;
    options.premultiplied = premultiplied;
    const TextureId inked = store.Create("inked", 4, 2, {}, options);
    const TextureId painted = store.Create("painted", 4, 2, {}, options);
    ASSERT_TRUE(store.UpdateRegionInk(inked, 0, 1, 4, 1, coverage));
    ASSERT_TRUE(store.UpdateRegion(painted, 0, 1, 4, 1, white));
    // The region needs 4 bytes of ink and gets 16. The next call has the right count but reaches
    // column 4 of a page 4 wide.
    EXPECT_FALSE(store.UpdateRegionInk(inked, 0, 1, 4, 1, white)) << "four bytes a texel is not coverage";
    EXPECT_FALSE(store.UpdateRegionInk(inked, 1, 1, 4, 1, coverage)) << "past the right edge";
    const Texture* a = store.Get(inked);
    const Texture* b = store.Get(painted);
    EXPECT_EQ(a->pixels, b->pixels) << "premultiplied " << premultiplied;
    // One patch, so the two refused calls recorded nothing.
    ASSERT_EQ(a->patches.size(), 1u);
    EXPECT_TRUE(a->patches[0].ink);
    EXPECT_EQ(a->patches[0].pixels, coverage);
    // Four texels of four bytes: the call gets only a pointer, so the buffer must already have
    // room for the expanded RGBA, even from a one-byte ink patch.
    std::vector<std::uint8_t> fromInk(16), fromRgba(16);
    a->patches[0].Premultiplied(fromInk.data());
    b->patches[0].Premultiplied(fromRgba.data());
    EXPECT_EQ(fromInk, fromRgba);
    // Spelled out as well, because two equally wrong expansions would still match each other.
    // White at coverage 128 becomes 128 in all four channels.
    EXPECT_EQ(fromInk, (std::vector<std::uint8_t>{0, 0, 0, 0, 1, 1, 1, 1, 128, 128, 128, 128, 255, 255, 255, 255}));
  }
}

TEST(TextureStorePatches, GpuOnlyTexelsGoToOneUploadAndArePaintedAgainForTheNext) {
  TextureStore store;
  const TextureId plain = store.Create("plain", 2, 2, Solid(2, 2, 5));
  EXPECT_TRUE(store.TakePixels(plain).empty()) << "only GPU-only textures give their texels away";
  EXPECT_EQ(store.Get(plain)->pixels.size(), 16u);

  ProceduralArt::Generate(store);
  const TextureId atlas = store.Find("sprites");
  // This pointer is read again after the texels are taken and after a patch, so both must change
  // the texture in place.
  const Texture* t = store.Get(atlas);
  ASSERT_TRUE(t->options.gpuOnly);
  ASSERT_TRUE(t->options.premultiplied);
  const std::vector<std::uint8_t> taken = store.TakePixels(atlas);
  ASSERT_EQ(t->width, ProceduralArt::kAtlasWidth);
  ASSERT_EQ(taken.size(), static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height) * 4);
  // In premultiplied texels no colour byte exceeds alpha. Opaque texels can't break that, so the
  // partly covered ones are counted to show the check had something to test. Counting also gives
  // one failure instead of one per texel.
  std::size_t brighterThanOpaque = 0, partlyCovered = 0;
  for (std::size_t i = 0; i < taken.size(); i += 4) {
    const std::uint8_t a = taken[i + 3];
    if (taken[i] > a || taken[i + 1] > a || taken[i + 2] > a) ++brighterThanOpaque;
    if (a > 0 && a < 255) ++partlyCovered;
  }
  EXPECT_EQ(brighterThanOpaque, 0u) << "the painters premultiply the atlas";
  EXPECT_GT(partlyCovered, 1000u) << "soft edges are there to be premultiplied";
  EXPECT_TRUE(t->pixels.empty()) << "the atlas is not held on the CPU as well";
  EXPECT_TRUE(store.TakePixels(atlas).empty());
  ASSERT_TRUE(t->repaint);
  // The repaint has to be repeatable byte for byte, since it is compared with what the first
  // upload took.
  EXPECT_EQ(t->repaint(), taken) << "a second context gets the same atlas";

  // A glyph made after the upload reaches backends as a patch though the texels are gone.
  ASSERT_TRUE(store.UpdateRegion(atlas, 0, t->height - 1, 1, 1, Solid(1, 1, 255)));
  // The bounds still come from width and height, so the last row is accepted with no texels held.
  EXPECT_EQ(t->patches.size(), 1u);
  EXPECT_TRUE(t->pixels.empty());

  // The glyphs have a page of their own beside it: one byte of ink a texel, no copy on the CPU,
  // transparent until glyphs are patched in; colour has no place there.
  const TextureId glyphs = store.Find("glyphs");
  const Texture* g = store.Get(glyphs);
  ASSERT_TRUE(g && glyphs != atlas);
  EXPECT_TRUE(g->options.ink && g->options.gpuOnly);
  EXPECT_EQ(g->bytesPerTexel(), 1);
  EXPECT_EQ(g->width, ProceduralArt::kAtlasWidth);
  EXPECT_EQ(g->height, ProceduralArt::kGlyphHeight);
  EXPECT_TRUE(g->pixels.empty());
  ASSERT_TRUE(g->readRows);
  // Filled with 7 so that a read which writes nothing, or stops short of three rows, fails the
  // zero check. It has to run before the ink patch below.
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(g->width) * 3, 7);
  ASSERT_TRUE(g->readRows(0, 3, rows.data()));
  EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [](std::uint8_t b) { return b == 0; })) << "a row is width bytes";
  EXPECT_FALSE(store.UpdateRegion(glyphs, 0, 0, 1, 1, Solid(1, 1, 255))) << "colour into ink";
  EXPECT_TRUE(store.UpdateRegionInk(glyphs, 0, 0, 2, 1, {10, 20}));
}


TEST(ProceduralArtLayout, CellsArePackedApartWithTheirGapAndTheAtlasIsNoTallerThanTheyNeed) {
  TextureStore store;
  ProceduralArt::Generate(store);
  const TextureId atlas = store.Find("sprites");
  const Texture* t = store.Get(atlas);
  struct Rect {
    std::string name;
    int x0, y0, x1, y1;  // texels, exclusive ends
  };
  std::vector<Rect> cells;
  int bottom = 0;
  for (const std::string& name : store.SpriteNames()) {
    const Sprite* s = store.FindSprite(name);
    // Sprites on other textures have unrelated coordinates, and a second name for one cell would
    // fail the gap check against itself.
    if (s->texture != atlas || name == "gear") continue;  // the blade's other name
    // The coordinates point at the centres of the edge texels, half a texel inside the cell. A
    // cell over texels 10 to 73 has 10.5 and 73.5, which give 10 and the exclusive end 74.
    // Rounding matters: a plain cast would turn 9.999 into 9.
    const Rect r{name, static_cast<int>(std::lround(s->uvMin.x * t->width - 0.5f)),
                 static_cast<int>(std::lround(s->uvMin.y * t->height - 0.5f)),
                 static_cast<int>(std::lround(s->uvMax.x * t->width + 0.5f)),
                 static_cast<int>(std::lround(s->uvMax.y * t->height + 0.5f))};
    EXPECT_EQ(r.x1 - r.x0, static_cast<int>(s->pixelSize.x)) << name;
    EXPECT_EQ(r.y1 - r.y0, static_cast<int>(s->pixelSize.y)) << name;
    EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= t->width) << name;
    bottom = std::max(bottom, r.y1);
    cells.push_back(r);
  }
  // Guards the pair loop below, which would pass with no cells at all.
  ASSERT_GT(cells.size(), 40u);
  constexpr int kGap = ProceduralArt::kGap;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    for (std::size_t j = i + 1; j < cells.size(); ++j) {
      const Rect& a = cells[i];
      const Rect& b = cells[j];
      // A gap along one axis is enough. Ends are exclusive, so a cell ending at 74 allows the next
      // to start at 74 + kGap. The test is symmetric, so each pair is visited once.
      const bool apart = a.x1 + kGap <= b.x0 || b.x1 + kGap <= a.x0 || a.y1 + kGap <= b.y0 || b.y1 + kGap <= a.y0;
      EXPECT_TRUE(apart) << a.name << " and " << b.name << " lie closer than the gap";
    }
  }
  // Equality works both ways: no cell runs past the bottom edge, which the loop above leaves
  // unchecked, and no empty rows lie under the lowest cell.
  EXPECT_EQ(t->height, bottom) << "as tall as the cells";
  // The three wide landscape cells cannot share a row; what is left beside them nearly fits there.
  EXPECT_LE(bottom, 3 * (256 + kGap) + 64) << "packed tightly";
}

}  // namespace
}  // namespace tether::testing
