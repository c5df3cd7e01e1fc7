// Region patches and GPU-only textures: a patch lands in the texels while the store holds them
// and is kept for backends that upload after it; a GPU-only texture's texels go to the first
// upload, and its repaint brings back the same picture for a later one.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/ProceduralArt.h"
#include "platform/render/TextureStore.h"

namespace tether::testing {
namespace {

std::vector<std::uint8_t> Solid(int w, int h, std::uint8_t v) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, v);
}

TEST(TextureStorePatches, LandInTheTexelsAndStayInOrderForLaterUploads) {
  TextureStore store;
  const TextureId id = store.Create("page", 4, 4, {});
  const auto version = store.Get(id)->version;
  ASSERT_TRUE(store.UpdateRegion(id, 1, 2, 2, 1, Solid(2, 1, 7)));
  ASSERT_TRUE(store.UpdateRegion(id, 3, 0, 1, 1, Solid(1, 1, 9)));
  const Texture* t = store.Get(id);
  EXPECT_EQ(t->version, version) << "a patch is not a whole change: backends upload only the region";
  EXPECT_EQ(t->pixels[(2 * 4 + 1) * 4], 7);
  EXPECT_EQ(t->pixels[(2 * 4 + 2) * 4 + 3], 7);
  EXPECT_EQ(t->pixels[(2 * 4 + 3) * 4], 0) << "beside the region nothing changed";
  EXPECT_EQ(t->pixels[3 * 4], 9);
  ASSERT_EQ(t->patches.size(), 2u);
  EXPECT_LT(t->patches[0].serial, t->patches[1].serial);
  EXPECT_EQ(t->patchSerial, t->patches[1].serial);

  struct Bad {
    int x, y, w, h;
    std::size_t bytes;
  };
  for (const Bad& b : {Bad{3, 0, 2, 1, 8}, Bad{-1, 0, 1, 1, 4}, Bad{0, 0, 1, 1, 3}, Bad{0, 4, 1, 1, 4}}) {
    EXPECT_FALSE(store.UpdateRegion(id, b.x, b.y, b.w, b.h, std::vector<std::uint8_t>(b.bytes, 1)))
        << b.x << "," << b.y << " " << b.w << "x" << b.h;
  }
  EXPECT_FALSE(store.UpdateRegion(0, 0, 0, 1, 1, Solid(1, 1, 0))) << "texture 0 stays white";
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
  const std::vector<std::uint8_t> expected = {0, 0, 0, 0, 100, 50, 128, 128};
  EXPECT_EQ(t->pixels, expected) << "what a backend uploads as it is";
  ASSERT_EQ(t->patches.size(), 1u);
  EXPECT_EQ(t->patches[0].pixels, (std::vector<std::uint8_t>{200, 100, 255, 128}))
      << "patches are premultiplied on upload";
}

TEST(TextureStorePatches, GpuOnlyTexelsGoToOneUploadAndArePaintedAgainForTheNext) {
  TextureStore store;
  const TextureId plain = store.Create("plain", 2, 2, Solid(2, 2, 5));
  EXPECT_TRUE(store.TakePixels(plain).empty()) << "only GPU-only textures give their texels away";
  EXPECT_EQ(store.Get(plain)->pixels.size(), 16u);

  ProceduralArt::Generate(store);
  const TextureId atlas = store.Find("sprites");
  const Texture* t = store.Get(atlas);
  ASSERT_TRUE(t->options.gpuOnly);
  ASSERT_TRUE(t->options.premultiplied);
  const std::vector<std::uint8_t> taken = store.TakePixels(atlas);
  ASSERT_EQ(taken.size(), static_cast<std::size_t>(ProceduralArt::kAtlasSize) * ProceduralArt::kAtlasSize * 4);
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
  EXPECT_EQ(t->repaint(), taken) << "a second context gets the same atlas";

  // A glyph made after the upload reaches backends as a patch though the texels are gone.
  ASSERT_TRUE(store.UpdateRegion(atlas, 0, ProceduralArt::kAtlasSize - 1, 1, 1, Solid(1, 1, 255)));
  EXPECT_EQ(t->patches.size(), 1u);
  EXPECT_TRUE(t->pixels.empty());

  // The cells stay out of the glyphs' band.
  const float bandTop =
      static_cast<float>(ProceduralArt::kAtlasSize - ProceduralArt::kGlyphBand) / ProceduralArt::kAtlasSize;
  for (const std::string& name : store.SpriteNames()) {
    const Sprite* s = store.FindSprite(name);
    if (s->texture == atlas) {
      EXPECT_LT(s->uvMax.y, bandTop) << name;
    }
  }
}

}  // namespace
}  // namespace tether::testing
