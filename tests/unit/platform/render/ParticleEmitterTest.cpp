// The weather emitter: its own seed makes the same rain every run, its area follows the camera
// (a running camera never leaves the rain behind), its buffer holds at most `maxParticles`, it
// stands still while the game is paused, and its quads join the atlas's batch.
#include <cmath>

#include "platform/render/ParticleEmitter.h"
#include "unit/platform/render/RenderTestSupport.h"

namespace tether::testing {
namespace {

class Particles : public RenderWorld {
 protected:
  ParticleEmitter* Emitter(int seed) {
    auto* e = world->Spawn("rain")->AddComponent<ParticleEmitter>();
    e->sprite = "square";
    e->seed = seed;
    e->rate = 200;
    e->lifetime = 1.5f;
    e->maxParticles = 400;
    e->speed = 12;
    e->direction = -100;
    e->spread = 4;
    e->size = {0.05f, 0.5f};
    e->area = {30, 16};
    e->Start();
    return e;
  }
  static std::vector<Vec2> Drawn(const ParticleEmitter& e) {
    std::vector<Vec2> out;
    for (int i = 0; i < e.particleCount(); ++i) out.push_back(e.DrawnPosition(i));
    return out;
  }
};

TEST_F(Particles, TheSameSeedMakesTheSameRainAnotherSeedOther) {
  ParticleEmitter* a = Emitter(7);
  ParticleEmitter* b = Emitter(7);
  ParticleEmitter* c = Emitter(8);
  for (int frame = 0; frame < 90; ++frame) {
    for (ParticleEmitter* e : {a, b, c}) e->Advance(1.0f / 60);
  }
  ASSERT_GT(a->particleCount(), 200);
  EXPECT_EQ(Drawn(*a), Drawn(*b));
  EXPECT_NE(Drawn(*a), Drawn(*c));
}

TEST_F(Particles, ARunningCameraKeepsItsRainAroundIt) {
  ParticleEmitter* e = Emitter(3);
  const int steady = e->particleCount();
  EXPECT_NEAR(steady, 200 * 1.5, 1) << "prewarm fills the area as a long run would";
  // Faster than the character ever runs, for 20 s: the wrap keeps every particle around the view.
  for (int frame = 0; frame < 1200; ++frame) {
    camera->transform().Translate({20.0f / 60, 0.02f, 0});
    e->Advance(1.0f / 60);
    ASSERT_LE(e->particleCount(), e->maxParticles);
  }
  EXPECT_NEAR(e->particleCount(), steady, steady * 0.2);
  const Vec2 c = e->AreaCenter(), half = e->AreaSize() * 0.5f;
  EXPECT_NEAR(c.x, camera->center().x, 1e-3);
  EXPECT_GE(half.x * 2, camera->halfSize().x * 2) << "the area covers the view";
  int inView = 0;
  for (Vec2 p : Drawn(*e)) {
    ASSERT_LE(std::abs(p.x - c.x), half.x + 1e-3f);
    ASSERT_LE(std::abs(p.y - c.y), half.y + 1e-3f);
    const Vec2 d = p - camera->center();
    inView += std::abs(d.x) < camera->halfSize().x && std::abs(d.y) < camera->halfSize().y;
  }
  // The view is over a third of the area, and so is the share of the rain in sight.
  EXPECT_GT(inView, e->particleCount() / 4);
}

TEST_F(Particles, TheBufferCapsTheCountAndAPauseFreezesEverything) {
  ParticleEmitter* e = Emitter(5);
  e->maxParticles = 50;
  e->Start();  // the buffer is sized when the emitter starts
  EXPECT_EQ(e->particleCount(), 50) << "prewarm stops at the buffer's size";
  e->rate = 1e5f;
  e->Advance(0.5f);
  EXPECT_EQ(e->particleCount(), 50);

  const std::vector<Vec2> before = Drawn(*e);
  e->Advance(0);  // a time scale of 0 gives frames of no game time
  EXPECT_EQ(Drawn(*e), before);

  e->emitting = false;
  e->Advance(e->lifetime * (1 + e->lifetimeSpread) + 0.01f);
  EXPECT_EQ(e->particleCount(), 0) << "without emission the living ones age out";
}

TEST_F(Particles, QuadsJoinTheAtlasBatchAndStreaksLieAlongTheirFall) {
  const struct {
    float direction;
    bool tall;  // the quad's long side is vertical
  } cases[] = {{-90, true}, {0, false}, {180, false}};
  Sprite("square", {0, 0, 0}, 0, -1);  // drawn first: the emitter's quads end the list
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direction);
    ParticleEmitter* e = Emitter(11);
    e->direction = c.direction;
    e->spread = 0;
    e->alignToVelocity = true;
    e->Start();
    Render();
    EXPECT_EQ(list.drawCalls(), 1u) << "the rain and a sprite of the atlas draw in one call";
    const std::size_t quads = list.indices().size() / 6;
    EXPECT_GT(quads, 50u);
    const DrawVertex* last = &list.vertices()[list.vertices().size() - 4];
    const DrawVertex& v0 = last[0];
    const DrawVertex& v1 = last[1];  // along the quad's width
    const DrawVertex& v3 = last[3];  // along its height
    const float width = std::hypot(v1.x - v0.x, v1.y - v0.y), height = std::hypot(v3.x - v0.x, v3.y - v0.y);
    EXPECT_GT(height, width * 5) << "the streak's length is its height";
    EXPECT_EQ(std::abs(v3.y - v0.y) > std::abs(v3.x - v0.x), c.tall);
    e->gameObject()->SetActive(false);
  }
}

}  // namespace
}  // namespace tether::testing
