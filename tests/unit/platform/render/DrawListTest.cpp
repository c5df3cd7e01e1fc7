// The draw list's own rules: quads written in place (the particles' path) batch and index like
// quads added one by one, glyphs join the batch of the sprites around them while its ink slot
// is free, and a packed colour channel rounds as std::lround does.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/render/DrawList.h"

namespace tether::testing {
namespace {

// Listed in the same order as the corners below: the two at y = 0 take v = 1 and the two at y = 1
// take v = 0, so the picture's v runs down while y runs up. Both helpers share the table and the
// colour 0xff00ff00, since ExpectSame compares whole vertices.
const Vec2 kUvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

void OneByOne(DrawList& list, int layer, TextureId texture, float x, MaterialId material = kAlphaBlend) {
  const Vec2 corners[4] = {{x, 0}, {x + 1, 0}, {x + 1, 1}, {x, 1}};
  list.AddQuad(DrawSpace::World, layer, 0, texture, corners, kUvs, 0xff00ff00u, material);
}

/// Up to `most` quads in place, of which `written` are written (x = first, first + 1, ...).
void InPlace(DrawList& list, int layer, TextureId texture, float first, std::size_t most, std::size_t written,
             MaterialId material = kAlphaBlend) {
  // The callback returns a count of quads, not vertices: with `written` = 3 it advances `out` by
  // 12 vertices and returns 3. It sets position, uv and colour only; `additive` and `ink` must
  // come from the material passed to AddQuads, which the glow and glyph cases check against
  // AddQuad.
  list.AddQuads(DrawSpace::World, layer, 0, texture, most, material, [&](DrawVertex* out) {
    for (std::size_t q = 0; q < written; ++q) {
      const float x = first + static_cast<float>(q);
      const Vec2 corners[4] = {{x, 0}, {x + 1, 0}, {x + 1, 1}, {x, 1}};
      for (int k = 0; k < 4; ++k) *out++ = {corners[k].x, corners[k].y, kUvs[k].x, kUvs[k].y, 0xff00ff00u};
    }
    return written;
  });
}

struct Finished {
  std::vector<DrawVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<DrawBatch> batches;
};

// Copies the three buffers, so the result can be compared after the list itself is gone.
Finished Finish(DrawList& list) {
  list.Finish();
  return {list.vertices(), list.indices(), list.batches()};
}

// The sizes are asserted first because the loops index both sides with one counter. A failed
// assert leaves this function only, so the caller still runs its remaining cases. Floats are
// compared with ==, as both paths start from the same small whole numbers.
void ExpectSame(const Finished& a, const Finished& b) {
  ASSERT_EQ(a.vertices.size(), b.vertices.size());
  for (std::size_t i = 0; i < a.vertices.size(); ++i) {
    const DrawVertex &x = a.vertices[i], &y = b.vertices[i];
    EXPECT_TRUE(x.x == y.x && x.y == y.y && x.u == y.u && x.v == y.v && x.rgba == y.rgba && x.additive == y.additive &&
                x.ink == y.ink)
        << "vertex " << i;
  }
  EXPECT_EQ(a.indices, b.indices);
  ASSERT_EQ(a.batches.size(), b.batches.size());
  for (std::size_t i = 0; i < a.batches.size(); ++i) {
    EXPECT_EQ(a.batches[i].texture, b.batches[i].texture) << "batch " << i;
    EXPECT_EQ(a.batches[i].ink, b.batches[i].ink) << "batch " << i;
    EXPECT_EQ(a.batches[i].firstIndex, b.batches[i].firstIndex) << "batch " << i;
    EXPECT_EQ(a.batches[i].indexCount, b.batches[i].indexCount) << "batch " << i;
  }
}

TEST(DrawListQuads, QuadsWrittenInPlaceMatchQuadsAddedOneByOne) {
  const struct {
    const char* name;
    std::size_t most, written;
    MaterialId material;
  } cases[] = {
      {"all the room used", 3, 3, kAlphaBlend},
      {"some of the room used (culled ones)", 8, 3, kAlphaBlend},
      {"glows", 4, 3, kAdditive},
      {"glyphs", 4, 3, kInk},
      {"nothing written", 5, 0, kAlphaBlend},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A sprite of texture 1, the quads on texture 1 (same layer) and on texture 2 (a layer behind),
    // then another sprite of texture 1: the in-place quads must batch and sort as the others do.
    DrawList expected, actual;
    OneByOne(expected, 0, 1, -10);
    for (std::size_t q = 0; q < c.written; ++q) OneByOne(expected, 0, 1, static_cast<float>(q), c.material);
    // Added after the layer 0 quads although its layer is lower, so the indices match only if both
    // paths sort alike. With 3 written, each list holds 1 + 3 + 3 + 1 = 8 quads; with 0 written
    // only the two sprites remain, and the unused room must leave no trace.
    for (std::size_t q = 0; q < c.written; ++q) OneByOne(expected, -1, 2, 20 + static_cast<float>(q), c.material);
    OneByOne(expected, 0, 1, 10);

    OneByOne(actual, 0, 1, -10);
    InPlace(actual, 0, 1, 0, c.most, c.written, c.material);
    InPlace(actual, -1, 2, 20, c.most, c.written, c.material);
    OneByOne(actual, 0, 1, 10);
    ExpectSame(Finish(expected), Finish(actual));
  }
}

TEST(DrawListInk, GlyphsJoinTheSpritesBatchWhileNoSlotWouldHoldTwoTextures) {
  constexpr TextureId kAtlas = 1, kOther = 2, kPage = 3, kPage2 = 4;
  struct Quad {
    int layer;
    TextureId texture;
    MaterialId material;
  };
  // The expected contents of a batch's two texture slots, colour and ink; kNoTexture marks a slot
  // that no quad has filled.
  struct Batch {
    TextureId texture, ink;
    std::uint32_t quads;
  };
  // A batch splits only when a quad needs a slot already held by a different texture. In "glyphs
  // of another page", kPage2 finds the ink slot taken by kPage and opens a second batch with no
  // colour texture; the next kAtlas sprite then fills that free slot, giving {kAtlas, kPage2, 2}.
  const struct {
    const char* name;
    std::vector<Quad> quads;
    std::vector<Batch> batches;
  } cases[] = {
      {"text over the sprites of one atlas",
       {{0, kAtlas, kAlphaBlend}, {0, kPage, kInk}, {0, kAtlas, kAdditive}, {0, kPage, kInk}},
       {{kAtlas, kPage, 4}}},
      {"text alone", {{0, kPage, kInk}, {0, kPage, kInk}}, {{kNoTexture, kPage, 2}}},
      {"text first, then sprites", {{0, kPage, kInk}, {0, kAtlas, kAlphaBlend}}, {{kAtlas, kPage, 2}}},
      {"another colour texture after the text",
       {{0, kAtlas, kAlphaBlend}, {0, kPage, kInk}, {0, kOther, kAlphaBlend}},
       {{kAtlas, kPage, 2}, {kOther, kNoTexture, 1}}},
      {"glyphs of another page",
       {{0, kAtlas, kAlphaBlend}, {0, kPage, kInk}, {0, kPage2, kInk}, {0, kAtlas, kAlphaBlend}},
       {{kAtlas, kPage, 2}, {kAtlas, kPage2, 2}}},
      {"neighbours in the sort, on other layers", {{1, kPage, kInk}, {0, kAtlas, kAlphaBlend}}, {{kAtlas, kPage, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DrawList list;
    float x = 0;
    for (const Quad& q : c.quads) OneByOne(list, q.layer, q.texture, x++, q.material);
    const Finished f = Finish(list);
    ASSERT_EQ(f.batches.size(), c.batches.size());
    for (std::size_t i = 0; i < c.batches.size(); ++i) {
      EXPECT_EQ(f.batches[i].texture, c.batches[i].texture) << "batch " << i;
      EXPECT_EQ(f.batches[i].ink, c.batches[i].ink) << "batch " << i;
      // A quad is two triangles, so 6 indices: the 4 quads of the first case make 24.
      EXPECT_EQ(f.batches[i].indexCount, 6 * c.batches[i].quads) << "batch " << i;
    }
  }
  // Each vertex tells the shader which texture gives its colour and how it blends.
  DrawList list;
  OneByOne(list, 0, kAtlas, 0, kAdditive);
  OneByOne(list, 0, kPage, 1, kInk);
  const Finished f = Finish(list);
  EXPECT_EQ(f.vertices[0].additive, 1);
  EXPECT_EQ(f.vertices[0].ink, 0);
  // Vertex 4 is the first corner of the second quad, the glyph.
  EXPECT_EQ(f.vertices[4].additive, 0);
  EXPECT_EQ(f.vertices[4].ink, 1);
}

TEST(DrawListQuads, AFinishedListTakesNoMoreQuads) {
  DrawList list;
  OneByOne(list, 0, 1, 0);
  list.Finish();
  bool called = false;
  list.AddQuads(DrawSpace::World, 0, 0, 1, 4, kAlphaBlend, [&](DrawVertex*) {
    called = true;
    return std::size_t{4};
  });
  // The callback claims 4 quads without writing them, so a call would show in the flag; the 4
  // vertices and 6 indices below are those of the one quad added before Finish.
  EXPECT_FALSE(called);
  EXPECT_EQ(list.vertices().size(), 4u);
  EXPECT_EQ(list.indices().size(), 6u);
}

TEST(DrawListColor, AChannelRoundsAsLroundDoes) {
  // The reference clamps before scaling, so infinities would be fine here, but a NaN would pass
  // both comparisons and reach std::lround, whose result is then unspecified. That is why NaN is
  // checked on its own at the end.
  auto lround = [](float v) {
    const float c = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<std::uint32_t>(std::lround(c * 255.0f));
  };
  // Every level's half-way point and the floats either side of it, where rounding decides.
  for (int k = 0; k < 255; ++k) {
    // For k = 0 this is 0.5 / 255, about 0.00196, between levels 0 and 1. The division itself
    // rounds, so the float where the result flips may be a neighbour of `half`.
    const float half = (static_cast<float>(k) + 0.5f) / 255.0f;
    float v = half;
    for (int step = 0; step < 8; ++step) v = std::nextafter(v, 0.0f);
    // Starts 8 floats below `half` and checks before each step up, so the 16 values run from 8
    // below to 7 above, with `half` as the ninth.
    for (int step = 0; step < 16; ++step, v = std::nextafter(v, 1.0f)) {
      ASSERT_EQ(DrawList::PackChannel(v), lround(v)) << v;
    }
  }
  // Covers -0.005 to 1.005, about 784 samples per level. The assert stops at the first mismatch
  // instead of reporting up to 202,001 of them.
  for (int i = -1000; i <= 201000; ++i) {  // a sweep from below 0 to above 1
    const float v = static_cast<float>(i) / 200000.0f;
    ASSERT_EQ(DrawList::PackChannel(v), lround(v)) << v;
  }
  EXPECT_EQ(DrawList::PackChannel(-0.0f), 0u);
  EXPECT_EQ(DrawList::PackChannel(std::numeric_limits<float>::infinity()), 255u);
  EXPECT_EQ(DrawList::PackChannel(-std::numeric_limits<float>::infinity()), 0u);
  EXPECT_EQ(DrawList::PackChannel(std::nanf("")), 0u);
}

}  // namespace
}  // namespace tether::testing
