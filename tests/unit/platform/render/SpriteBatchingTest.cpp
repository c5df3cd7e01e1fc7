// Sprites of one atlas draw in one call; the draw order follows layer, order and depth, and
// only what the camera sees is drawn.
#include "unit/platform/render/RenderTestSupport.h"
#include "platform/render/ProceduralArt.h"

namespace tether::testing {
namespace {

class SpriteBatching : public RenderWorld {};

TEST_F(SpriteBatching, ManySpritesOfOneAtlasAreOneDrawCall) {
  for (int i = 0; i < 200; ++i) Sprite(i % 2 ? "left" : "right", {(i % 20) * 0.4f - 4, (i / 20) * 0.4f - 2, 0}, 0, i % 7);
  const DrawList& out = Render();
  ASSERT_EQ(out.drawCalls(), 1u);
  EXPECT_EQ(out.batches()[0].texture, atlas);
  EXPECT_EQ(out.batches()[0].indexCount, 200u * 6);
  EXPECT_EQ(renderer.stats().drawn, 200u);
}

TEST_F(SpriteBatching, DrawOrderFollowsLayerThenOrderThenDepth) {
  // Made in scrambled order; x tells each one apart.
  Sprite("square", {5, 0, 0}, 1, -5);   // foreground, lowest order
  Sprite("square", {1, 0, 0}, -3, 10);  // background
  Sprite("square", {4, 0, 0}, 0, 2);
  Sprite("square", {3, 0, -1}, 0, 1);   // nearer than the one below: drawn after it
  Sprite("square", {2, 0, 4}, 0, 1);
  Sprite("square", {6, 0, 0}, 1, 3);
  Render();
  EXPECT_EQ(QuadCentersX(), (std::vector<float>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(list.drawCalls(), 1u) << "a sort across layers does not split batches of one texture";
}

TEST_F(SpriteBatching, AnotherTextureBetweenLayersSplitsTheBatchInDrawOrder) {
  Sprite("square", {1, 0, 0}, -1);
  Sprite("square", {3, 0, 0}, 1);
  Sprite("other", {2, 0, 0}, 0);  // a whole texture used as a sprite
  Render();
  ASSERT_EQ(list.drawCalls(), 3u);
  EXPECT_EQ(list.batches()[0].texture, atlas);
  EXPECT_EQ(list.batches()[1].texture, other);
  EXPECT_EQ(list.batches()[2].texture, atlas);
  EXPECT_EQ(QuadCentersX(), (std::vector<float>{1, 2, 3}));
}

TEST_F(SpriteBatching, OnlyLiveVisibleSpritesDraw) {
  Sprite("square", {0, 0, 0});
  Sprite("square", {40, 0, 0});                   // far right of the view
  Sprite("square", {0, 0, 0})->SetEnabled(false);
  Sprite("square", {0, 0, 0})->gameObject()->SetActive(false);
  Render();
  EXPECT_EQ(renderer.stats().drawn, 1u);
  camera->transform().SetPosition({40, 0, -10});  // the camera moves to the far one
  Render();
  EXPECT_EQ(QuadCentersX(), (std::vector<float>{40}));
}

TEST_F(SpriteBatching, SpriteGeometryFollowsTransformSizeAndFlip) {
  SpriteRenderer* r = Sprite("right", {1, 2, 0});
  r->size = {2, 1};
  r->transform().SetLocalScale({1.5f, 2, 1});
  r->color = {1, 0, 0, 0.5f};
  Render();
  ASSERT_EQ(list.vertices().size(), 4u);
  const DrawVertex* v = list.vertices().data();
  // Bottom-left, bottom-right, top-right, top-left.
  EXPECT_FLOAT_EQ(v[0].x, 1 - 1.5f);
  EXPECT_FLOAT_EQ(v[0].y, 2 - 1);
  EXPECT_FLOAT_EQ(v[2].x, 1 + 1.5f);
  EXPECT_FLOAT_EQ(v[2].y, 2 + 1);
  EXPECT_FLOAT_EQ(v[0].u, 0.5f);
  EXPECT_FLOAT_EQ(v[1].u, 1);
  EXPECT_FLOAT_EQ(v[3].v, 0) << "the texture's top row at the top of the sprite";
  EXPECT_EQ(v[0].rgba, DrawList::PackColor({1, 0, 0, 0.5f}));

  r->flipX = true;
  Render();
  EXPECT_FLOAT_EQ(list.vertices()[0].u, 1);
  EXPECT_FLOAT_EQ(list.vertices()[1].u, 0.5f);
}

TEST_F(SpriteBatching, ScreenSpaceDrawsAfterWorldAndAdditiveQuadsShareTheBatch) {
  DrawList l;
  const Vec2 c{0, 0}, s{1, 1};
  l.AddRect(DrawSpace::Screen, -10, 0, atlas, c, s, 0, {});
  l.AddRect(DrawSpace::World, 5, 0, atlas, c, s, 0, {});
  l.AddRect(DrawSpace::World, 5, 1, atlas, c, s, 0, {}, false, kAdditive);
  l.AddRect(DrawSpace::World, 5, 2, atlas, c, s, 0, {});
  l.Finish();
  ASSERT_EQ(l.drawCalls(), 2u) << "the glow between two sprites of the atlas does not split their batch";
  EXPECT_EQ(l.batches()[0].space, DrawSpace::World);
  EXPECT_EQ(l.batches()[0].indexCount, 18u);
  EXPECT_EQ(l.batches()[1].space, DrawSpace::Screen) << "the interface covers the world whatever its layer";
  // Vertices in draw order: the world's three quads (sorted by order), then the screen's.
  std::vector<float> additive;
  for (std::uint32_t i = 0; i < l.indices().size(); i += 6) additive.push_back(l.vertices()[l.indices()[i]].additive);
  EXPECT_EQ(additive, (std::vector<float>{0, 1, 0, 0})) << "each vertex carries its blend";
}

TEST(ProceduralArt, EverySpriteLivesInTheOneAtlas) {
  TextureStore store;
  ProceduralArt::Generate(store);
  const TextureId sheet = store.Find("sprites");
  ASSERT_NE(sheet, 0u);
  for (const char* name : {"square", "circle", "soft_circle", "triangle", "spike", "rounded_rect", "ring", "star",
                           "coin", "hinge", "blade", "gear", "hammer", "cannon", "character", "cloud", "mountain",
                           "hill", "gradient_sky", "firefly", "ground"}) {
    const Sprite* s = store.FindSprite(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->texture, sheet) << name;
    EXPECT_LT(s->uvMin.x, s->uvMax.x) << name;
    EXPECT_LT(s->uvMin.y, s->uvMax.y) << name;
  }
  // Shapes are painted: the circle's cell is opaque in the middle and clear in the corner.
  const Texture* t = store.Get(sheet);
  const Sprite* circle = store.FindSprite("circle");
  auto alphaAt = [&](Vec2 uv) {
    const int x = static_cast<int>(uv.x * t->width), y = static_cast<int>(uv.y * t->height);
    return t->pixels[(static_cast<std::size_t>(y) * t->width + x) * 4 + 3];
  };
  EXPECT_EQ(alphaAt((circle->uvMin + circle->uvMax) * 0.5f), 255);
  EXPECT_EQ(alphaAt(circle->uvMin), 0);
}

}  // namespace
}  // namespace tether::testing
