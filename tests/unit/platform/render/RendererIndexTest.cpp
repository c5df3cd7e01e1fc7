// The frame renderer finds what is in view through the world's renderer index: whatever a
// renderer goes through (moved by itself or a parent, re-parented, resized, disabled, made,
// destroyed, settled again after moving, carried by a parallax layer), a frame draws exactly the
// renderers that a walk over all of them would, in the same order.
#include <algorithm>
#include <random>

#include "platform/render/LineRenderer.h"
#include "platform/render/Parallax.h"
#include "platform/render/RendererIndex.h"
#include "unit/platform/render/RenderTestSupport.h"

namespace tether::testing {
namespace {

class RendererIndexTest : public RenderWorld {
 protected:
  /// Centre x of every sprite a walk over `sprites` finds in view, in draw order.
  std::vector<float> Expected(const std::vector<SpriteRenderer*>& sprites) const {
    const Vec2 lo = camera->center() - camera->halfSize(), hi = camera->center() + camera->halfSize();
    std::vector<SpriteRenderer*> seen;
    for (SpriteRenderer* r : sprites) {
      Vec2 a, b;
      if (!r->IsActiveAndEnabled() || !r->Bounds(a, b)) continue;
      if (b.x < lo.x || a.x > hi.x || b.y < lo.y || a.y > hi.y) continue;
      seen.push_back(r);
    }
    std::sort(seen.begin(), seen.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
      if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
      if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
      const float za = a->transform().position().z, zb = b->transform().position().z;
      if (za != zb) return za > zb;
      return a->serial() < b->serial();
    });
    std::vector<float> xs;
    for (const SpriteRenderer* r : seen) xs.push_back(r->transform().position().x);
    return xs;
  }

  void ExpectDrawn(const std::vector<float>& expected, const std::string& when) {
    Render();
    const std::vector<float> drawn = QuadCentersX();
    ASSERT_EQ(drawn.size(), expected.size()) << when;
    for (std::size_t i = 0; i < drawn.size(); ++i) ASSERT_NEAR(drawn[i], expected[i], 1e-3f) << when << ", quad " << i;
  }

  void SettleAll() {
    for (std::uint32_t i = 0; i <= RendererIndex::kSettleFrames; ++i) Render();
  }
};

TEST_F(RendererIndexTest, ASettledSpriteIsFoundAgainAfterEachKindOfChange) {
  struct Case {
    const char* name;
    void (*change)(SpriteRenderer& sprite, GameObject& parent, GameObject& nearParent);
    bool drawnAfter;
  };
  // The sprite starts at x = 100 under a parent at the origin, far right of the view (|x| < 9).
  const Case cases[] = {
      {"its own transform moves it into view",
       [](SpriteRenderer& s, GameObject&, GameObject&) {
         s.transform().SetPosition({2, 0, 0});
       },
       true},
      {"its parent moves it into view",
       [](SpriteRenderer&, GameObject& p, GameObject&) {
         p.transform().SetPosition({-99, 0, 0});
       },
       true},
      {"its parent's scale brings it into view",
       [](SpriteRenderer&, GameObject& p, GameObject&) {
         p.transform().SetLocalScale({0.05f, 1, 1});
       },
       true},
      {"a new parent places it in view",
       [](SpriteRenderer& s, GameObject&, GameObject& nearParent) { s.gameObject()->SetParent(&nearParent, false); },
       true},
      {"a wider sprite reaches into view",
       [](SpriteRenderer& s, GameObject&, GameObject&) {
         s.size = {200, 1};
         s.gameObject()->MarkChanged();
       },
       true},
      {"a move within the far side keeps it out",
       [](SpriteRenderer& s, GameObject&, GameObject&) {
         s.transform().SetPosition({60, 0, 0});
       },
       false},
  };
  for (const Case& c : cases) {
    GameObject* parent = world->Spawn("parent", {0, 0, 0});
    GameObject* nearParent = world->Spawn("near", {-97, 1, 0});
    SpriteRenderer* s = Sprite("square", {100, 0, 0});
    s->gameObject()->SetParent(parent);
    SettleAll();
    ASSERT_EQ(RendererIndex::Of(*world).movingCount(), 0u) << c.name;
    EXPECT_EQ(renderer.stats().drawn, 0u) << c.name;
    c.change(*s, *parent, *nearParent);
    Render();
    EXPECT_EQ(renderer.stats().drawn, c.drawnAfter ? 1u : 0u) << c.name;
    // It settles where it now is, and is still found there.
    SettleAll();
    EXPECT_EQ(RendererIndex::Of(*world).movingCount(), 0u) << c.name;
    EXPECT_EQ(renderer.stats().drawn, c.drawnAfter ? 1u : 0u) << c.name;
    world->Destroy(parent);
    world->Destroy(nearParent);
    world->Destroy(s->gameObject());
    world->RunFrame(1.0 / 60);
  }
}

// Random changes to a few hundred sprites, with quiet spells in which the moved ones settle;
// after each step the frame draws what a walk over every sprite finds.
TEST_F(RendererIndexTest, DrawsWhatAWalkOverEveryRendererFindsThroughRandomChanges) {
  std::mt19937 rng(7);
  auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  std::vector<GameObject*> parents;
  for (int i = 0; i < 8; ++i) parents.push_back(world->Spawn("parent", {uniform(-100, 100), uniform(-3, 3), 0}));
  std::vector<SpriteRenderer*> sprites;
  auto spawn = [&] {
    SpriteRenderer* s = Sprite("square", {uniform(-200, 200), uniform(-8, 8), uniform(-2, 2)},
                               static_cast<int>(pick(3)) - 1, static_cast<int>(pick(4)));
    // Mostly small, some as wide as several views, some over a few bands.
    const float w = pick(10) == 0 ? uniform(20, 300) : uniform(0.2f, 4);
    s->size = {w, uniform(0.2f, 4)};
    if (pick(3) == 0) s->gameObject()->SetParent(parents[pick(parents.size())]);
    sprites.push_back(s);
  };
  for (int i = 0; i < 300; ++i) spawn();
  ExpectDrawn(Expected(sprites), "at start");

  for (int step = 0; step < 600; ++step) {
    const bool quiet = (step / 40) % 2 == 1;  // 40 steps of changes, 40 of nothing but the camera
    if (!quiet) {
      for (int k = 0; k < 3; ++k) {
        SpriteRenderer* s = sprites[pick(sprites.size())];
        switch (pick(9)) {
          case 0:
            s->transform().SetPosition({uniform(-200, 200), uniform(-8, 8), uniform(-2, 2)});
            break;
          case 1:
            parents[pick(parents.size())]->transform().SetPosition({uniform(-100, 100), uniform(-3, 3), 0});
            break;
          case 2:
            parents[pick(parents.size())]->transform().SetLocalScale({uniform(0.5f, 2), uniform(0.5f, 2), 1});
            break;
          case 3:
            s->gameObject()->SetParent(pick(2) ? parents[pick(parents.size())] : nullptr, pick(2) == 0);
            break;
          case 4:
            s->size = {uniform(0.2f, 80), uniform(0.2f, 4)};
            s->gameObject()->MarkChanged();
            break;
          case 5:
            s->SetEnabled(!s->enabled());
            break;
          case 6:
            parents[pick(parents.size())]->SetActive(pick(3) != 0);
            break;
          case 7:
            world->Destroy(s->gameObject());
            std::erase(sprites, s);
            break;
          case 8:
            spawn();
            break;
        }
      }
    }
    camera->transform().SetPosition({uniform(-200, 200), uniform(-4, 4), -10});
    world->RunFrame(1.0 / 60);  // destroys happen here
    // Destroyed parents take their children along; no parent is destroyed here, so the list holds.
    ExpectDrawn(Expected(sprites), "step " + std::to_string(step));
  }
  // Once still, every sprite is kept by place, and a frame looks at few beyond those in view.
  SettleAll();
  EXPECT_EQ(RendererIndex::Of(*world).movingCount(), 0u);
  EXPECT_EQ(RendererIndex::Of(*world).settledCount(), sprites.size());
  EXPECT_LT(renderer.stats().culled, sprites.size() / 4) << "the index offers what is near the view only";
}

TEST_F(RendererIndexTest, EachMovedSpriteSettlesOnItsOwnFrameWhileOthersComeAndGo) {
  // Sprites moved on different frames, one of them again just before it would settle and one
  // destroyed while moving: each leaves the moving list exactly kSettleFrames refreshes after
  // its own last move, whatever the others do to their places in the list.
  std::vector<SpriteRenderer*> s;
  for (int i = 0; i < 4; ++i) s.push_back(Sprite("square", {40.0f + 10 * i, 0, 0}));
  SettleAll();
  ASSERT_EQ(RendererIndex::Of(*world).movingCount(), 0u);
  const std::uint32_t n = RendererIndex::kSettleFrames;
  // On refresh f (counted from 1) these sprites move before the frame is drawn.
  std::vector<std::vector<int>> movesAt(3 * n);
  movesAt[1] = {0, 3};
  movesAt[5] = {1};
  movesAt[9] = {2};
  movesAt[5 + n - 2] = {1};              // again, one refresh before it would settle
  const std::uint32_t destroyedAt = 12;  // sprite 3, moving since refresh 1
  for (std::uint32_t f = 1; f < 3 * n; ++f) {
    for (int i : movesAt[f]) s[i]->transform().SetPosition({41.0f + 10 * i, 0, 0});
    if (f == destroyedAt) {
      world->Destroy(s[3]->gameObject());
      world->RunFrame(1.0 / 60);
    }
    Render();
    // Moving from its first move; last moved on refresh `last`, it settles on refresh last + n - 1.
    auto moving = [&](std::uint32_t first, std::uint32_t last) { return f >= first && f + 1 < last + n ? 1u : 0u; };
    const std::size_t expected = moving(1, 1) + moving(5, 5 + n - 2) + moving(9, 9) + (f < destroyedAt ? 1u : 0u);
    ASSERT_EQ(RendererIndex::Of(*world).movingCount(), expected) << "refresh " << f;
  }
  EXPECT_EQ(RendererIndex::Of(*world).settledCount(), 3u);
}

TEST_F(RendererIndexTest, LinesAndTrailsAreLookedAtEveryFrameAndRenderersOfAnotherWorldNever) {
  SpriteRenderer* s = Sprite("square", {0, 0, 0});
  World other(WorldSetup{std::make_shared<Assets>(""), "", 2});
  other.Spawn("elsewhere", {0, 0, 0})->AddComponent<SpriteRenderer>();
  Render();
  EXPECT_EQ(renderer.stats().drawn, 1u);
  auto* line = world->Spawn("line")->AddComponent<LineRenderer>();
  line->SetPositions({Vec3{100, 0, 0}, Vec3{101, 0, 0}});
  SettleAll();
  EXPECT_EQ(RendererIndex::Of(*world).movingCount(), 1u) << "the line can change without a move";
  line->SetPositions({Vec3{-1, 0, 0}, Vec3{1, 0, 0}});
  Render();
  EXPECT_EQ(renderer.stats().drawn, 2u);
  (void)s;
}

// Sprites below parallax layers, which move every frame with the camera: once the layers are in
// step, their sprites stay settled in their drift's space however far the camera travels, and
// through layers made, destroyed, nested, disabled, given other shares, sprites re-parented in
// and out and moved by code, each frame draws what a walk over every sprite finds.
TEST_F(RendererIndexTest, SpritesBelowParallaxLayersAreFoundWhereTheLayersCarryThem) {
  std::mt19937 rng(11);
  auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  const Vec2 shares[] = {{0.5f, 0.3f}, {0.15f, 0}, {0.9f, 0.8f}};
  std::vector<SpriteRenderer*> sprites;
  std::vector<Parallax*> layers;
  auto sprite = [&](Vec3 at) {
    SpriteRenderer* s = Sprite("square", at, static_cast<int>(pick(3)) - 1, static_cast<int>(pick(4)));
    s->size = {uniform(0.5f, 12), uniform(0.5f, 4)};
    sprites.push_back(s);
    return s;
  };
  auto layer = [&](Vec3 at) {
    SpriteRenderer* s = sprite(at);
    auto* p = s->gameObject()->AddComponent<Parallax>();
    const Vec2 f = shares[pick(3)];
    p->factor = f.x;
    p->yFactor = f.y;
    for (int k = 0; k < 2; ++k)
      sprite(at + Vec3{uniform(-6, 6), uniform(-2, 2), uniform(-1, 1)})->gameObject()->SetParent(s->gameObject());
    layers.push_back(p);
  };
  auto layersAbove = [](const SpriteRenderer* s) {
    int n = 0;
    for (const GameObject* o = s->gameObject(); o; o = o->parent()) {
      if (const auto* p = o->GetComponent<Parallax>(); p && p->IsActiveAndEnabled()) ++n;
    }
    return n;
  };
  for (int i = 0; i < 60; ++i) layer({uniform(-300, 300), uniform(-6, 6), uniform(0, 10)});
  for (int i = 0; i < 40; ++i) sprite({uniform(-300, 300), uniform(-6, 6), uniform(0, 10)});

  float cameraX = -250;
  auto frame = [&](const std::string& when) {
    cameraX += pick(50) == 0 ? uniform(-150, 150) : uniform(0, 0.6f);  // now and then a jump
    camera->transform().SetPosition({cameraX, uniform(-1, 1), -10});
    world->RunFrame(1.0 / 60);  // the layers follow in LateUpdate
    ExpectDrawn(Expected(sprites), when);
  };
  for (std::uint32_t i = 0; i < RendererIndex::kSettleFrames + 10; ++i) frame("travel " + std::to_string(i));
  const RendererIndex& index = RendererIndex::Of(*world);
  EXPECT_EQ(index.movingCount(), 0u) << "layers in step move without the journal";
  EXPECT_EQ(index.driftingCount(), 180u);

  for (int step = 0; step < 600; ++step) {
    const bool quiet = (step / 40) % 2 == 1;
    if (!quiet) {
      Parallax* p = layers[pick(layers.size())];
      GameObject* o = p->gameObject();
      SpriteRenderer* s = sprites[pick(sprites.size())];
      switch (pick(8)) {
        case 0:  // into a layer, where it stands or where the layer puts it
          if (!s->gameObject()->IsDescendantOf(o) && s->gameObject() != o) s->gameObject()->SetParent(o, pick(2) == 0);
          break;
        case 1:  // out of its layer
          s->gameObject()->SetParent(nullptr, pick(2) == 0);
          break;
        case 2:
          p->SetEnabled(!p->enabled());
          break;
        case 3: {
          const Vec2 f = shares[pick(3)];
          p->factor = f.x;
          p->yFactor = f.y;
          break;
        }
        case 4: {  // a layer below another one
          GameObject* other = layers[pick(layers.size())]->gameObject();
          if (other != o && !other->IsDescendantOf(o)) o->SetParent(other);
          break;
        }
        case 5:
          s->transform().SetLocalPosition(s->transform().localPosition() + Vec3{uniform(-3, 3), uniform(-1, 1), 0});
          break;
        case 6:
          layer({cameraX + uniform(-40, 40), uniform(-6, 6), uniform(0, 10)});
          break;
        case 7: {  // a layer and everything below it
          if (layers.size() < 10) break;
          std::erase_if(sprites,
                        [&](SpriteRenderer* r) { return r->gameObject() == o || r->gameObject()->IsDescendantOf(o); });
          std::erase_if(layers,
                        [&](Parallax* l) { return l->gameObject() == o || l->gameObject()->IsDescendantOf(o); });
          world->Destroy(o);
          break;
        }
      }
    }
    frame("step " + std::to_string(step));
  }
  // Still again: what is below one layer in step drifts, below two is looked at every frame.
  for (std::uint32_t i = 0; i <= RendererIndex::kSettleFrames; ++i) frame("still " + std::to_string(i));
  std::size_t once = 0, twice = 0;
  for (const SpriteRenderer* s : sprites) {
    const int n = layersAbove(s);
    if (n == 1) ++once;
    if (n > 1) ++twice;
  }
  EXPECT_GT(once, 100u);
  EXPECT_EQ(index.driftingCount(), once);
  EXPECT_EQ(index.movingCount(), twice);
  EXPECT_EQ(index.settledCount() + index.movingCount(), sprites.size());
}

// A component between two layers of the same shares moves the camera: the second layer sees it
// elsewhere than the first, leaves their drift, and is still found where it is drawn.
TEST_F(RendererIndexTest, ALayerThatSeesTheCameraElsewhereIsLookedAtEveryFrame) {
  class CameraNudge : public Component {
   public:
    void LateUpdate() override {
      step_ = -step_;  // to and fro, so that both layers stay in view
      if (Camera* c = Camera::main()) c->transform().SetPosition(c->transform().position() + Vec3{step_, 0, 0});
    }

   private:
    float step_ = -0.75f;
  };
  std::vector<SpriteRenderer*> sprites;
  for (int i = 0; i < 2; ++i) {
    if (i == 1) world->Spawn("nudge")->AddComponent<CameraNudge>();
    SpriteRenderer* s = Sprite("square", {i * 12.0f, 0, 0});
    s->size = {4, 2};
    s->gameObject()->AddComponent<Parallax>()->factor = 0.5f;
    sprites.push_back(s);
  }
  for (int f = 0; f < 3 * static_cast<int>(RendererIndex::kSettleFrames); ++f) {
    world->RunFrame(1.0 / 60);
    ExpectDrawn(Expected(sprites), "frame " + std::to_string(f));
  }
  EXPECT_EQ(RendererIndex::Of(*world).driftingCount(), 1u);
  EXPECT_EQ(RendererIndex::Of(*world).movingCount(), 1u);
}

// Shares that code animates through many values get no drift of their own past the index's few:
// such a layer moves through the journal, drawn where it is.
TEST_F(RendererIndexTest, LayersOfEverChangingSharesAreDrawnWhereTheyAre) {
  std::vector<SpriteRenderer*> sprites;
  std::vector<Parallax*> layers;
  for (int i = 0; i < 2; ++i) {
    SpriteRenderer* s = Sprite("square", {i * 5.0f - 5, 0, 0});
    s->size = {3, 2};
    layers.push_back(s->gameObject()->AddComponent<Parallax>());
    sprites.push_back(s);
  }
  for (int f = 0; f < 80; ++f) {
    layers[0]->factor = 0.01f * static_cast<float>(f);
    layers[1]->factor = 0.5f;  // steady beside them
    camera->transform().SetPosition({0.1f * static_cast<float>(f % 20), 0, -10});
    world->RunFrame(1.0 / 60);
    ExpectDrawn(Expected(sprites), "frame " + std::to_string(f));
  }
  EXPECT_EQ(RendererIndex::Of(*world).driftCount(), RendererIndex::kMaxDrifts);
  EXPECT_EQ(RendererIndex::Of(*world).driftingCount(), 1u);
}

TEST_F(RendererIndexTest, ARendererHeldPastItsWorldIsForgottenByTheIndex) {
  std::shared_ptr<Component> held;
  {
    SpriteRenderer* s = Sprite("square", {0, 0, 0});
    Render();
    held = s->gameObject()->components().back();
  }
  world.reset();  // the index goes with the world's services; the renderer outlives it
  held.reset();   // and touches no index on its way out (the sanitizer run would see it)
}

}  // namespace
}  // namespace tether::testing
