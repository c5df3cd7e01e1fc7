// The weather emitter: its own seed makes the same rain every run, its area follows the camera
// (a running camera never leaves the rain behind), its buffer holds at most `maxParticles`, it
// stands still while the game is paused, and its quads join the atlas's batch.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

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

TEST_F(Particles, EachSeenParticleIsOneQuadWhereItIsAndCulledOnesLiveOn) {
  ParticleEmitter* e = Emitter(9);
  e->color = {1, 1, 1, 0.8f};
  e->fade = 0.3f;                                    // many fade, so that opacities differ from quad to quad
  const float reach = 0.5f;                          // the particles' largest extent (size, no size spread)
  for (const float cameraX : {0.0f, 37.5f, 0.0f}) {  // away and back: the culled ones come back
    SCOPED_TRACE(cameraX);
    camera->transform().SetPosition({cameraX, 0, -10});
    e->Advance(1.0f / 60);
    const int alive = e->particleCount();
    Render();
    // The quads in the particles' order: each centred where the particle is drawn, none left out.
    const Vec2 lo = camera->center() - camera->halfSize() - Vec2{reach, reach};
    const Vec2 hi = camera->center() + camera->halfSize() + Vec2{reach, reach};
    std::vector<Vec2> expected;
    for (int i = 0; i < alive; ++i) {
      const Vec2 p = e->DrawnPosition(i);
      if (p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y) expected.push_back(p);
    }
    ASSERT_GT(expected.size(), 50u);
    ASSERT_LT(expected.size(), static_cast<std::size_t>(alive)) << "the area reaches past the view";
    const auto& v = list.vertices();
    std::size_t quads = 0, newborn = 0, faded = 0;
    for (std::size_t q = 0; q * 4 < v.size(); ++q) {
      const DrawVertex* c = &v[q * 4];
      const Vec2 centre{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
      // Particles born this frame are not yet visible: skip them in the expectation.
      while (quads + newborn < expected.size() &&
             std::hypot(expected[quads + newborn].x - centre.x, expected[quads + newborn].y - centre.y) > 1e-4f) {
        ++newborn;
      }
      ASSERT_LT(quads + newborn, expected.size()) << "quad " << q << " at " << centre.x << ", " << centre.y;
      for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(c[k].rgba, c[0].rgba) << "one opacity a quad";
        EXPECT_EQ(c[k].additive, 0.0f);
      }
      const std::uint32_t alpha = c[0].rgba >> 24;
      EXPECT_GT(alpha, 0u);
      EXPECT_LE(alpha, DrawList::PackChannel(0.8f));
      faded += alpha < DrawList::PackChannel(0.8f);
      ++quads;
    }
    EXPECT_LE(expected.size() - quads, 5u) << "only those born this frame (age 0, opacity 0) are not drawn";
    EXPECT_GT(faded, 0u);
    EXPECT_EQ(list.indices().size(), quads * 6);
    EXPECT_EQ(e->particleCount(), alive) << "drawing loses none";
  }
}

TEST(ParticleWrap, MatchesTheFloorFormulaToTheBit) {
  // Where a particle is drawn must not move by a bit: the wrap is value - period * floor(value / period).
  const float values[] = {0.0f, -0.0f, 0.3f, -0.3f, 29.999998f, 30.0f, -30.0f, 45.5f, -45.5f, 1e-30f, -1e-30f,
                          8388607.5f, -8388607.5f, 8388608.0f, -8388609.0f, 3e9f, -3e9f, 1e30f, -1e30f};
  const float periods[] = {30.0f, 16.0f, 0.01f, 0.7f, 1e4f};
  auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (float period : periods) {
    for (float v : values) {
      const float expected = v - period * std::floor(v / period);
      EXPECT_TRUE(same(ParticleEmitter::Wrap(v, period), expected)) << v << " over " << period;
    }
    for (int i = -20000; i <= 20000; ++i) {  // a sweep through and around many periods
      const float v = static_cast<float>(i) * 0.0137f * period;
      ASSERT_TRUE(same(ParticleEmitter::Wrap(v, period), v - period * std::floor(v / period))) << v << " over " << period;
    }
  }
  EXPECT_TRUE(std::isnan(ParticleEmitter::Wrap(std::nanf(""), 30)));
}

TEST(ParticleWrap, ManyAtOnceMatchOneAtATimeToTheBit) {
  // The particles' columns are wrapped several at a time: every lane and the tail must give the
  // same bits as Wrap on its own, around the period's edges, far away, at -0, infinity and NaN.
  std::vector<float> in;
  for (float edge : {0.0f, 30.0f, -30.0f, 45.0f, 8388608.0f, -8388608.0f}) {
    float v = edge;
    for (int step = 0; step < 6; ++step) v = std::nextafter(v, -1e38f);
    for (int step = 0; step < 13; ++step, v = std::nextafter(v, 1e38f)) in.push_back(v);
  }
  for (int i = -3000; i <= 3000; ++i) in.push_back(static_cast<float>(i) * 0.0731f);
  for (float v : {-0.0f, 1e30f, -1e30f, 3e9f, std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity(), std::nanf("")}) {
    in.push_back(v);
  }
  const struct { float lo, period; } areas[] = {{-15, 30}, {0, 16}, {1234.5f, 23.7f}, {-8, 0.01f}};
  auto bits = [](float v) {
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  for (const auto& a : areas) {
    for (std::size_t n : {in.size(), in.size() - 1, std::size_t{3}, std::size_t{0}}) {
      std::vector<float> out(in.size(), -1.0f);
      ParticleEmitter::WrapInto(in.data(), out.data(), n, a.lo, a.period);
      for (std::size_t i = 0; i < in.size(); ++i) {
        const float expected = i < n ? a.lo + ParticleEmitter::Wrap(in[i] - a.lo, a.period) : -1.0f;
        ASSERT_EQ(bits(out[i]), bits(expected)) << in[i] << " in [" << a.lo << ", +" << a.period << "), lane " << i;
      }
    }
  }
}

}  // namespace
}  // namespace tether::testing
