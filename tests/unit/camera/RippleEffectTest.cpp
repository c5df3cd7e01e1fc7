// The screen ripple: slots, ageing, the baked profile and the values the shader gets.
#include <fstream>
#include <sstream>

#include "platform/render/Material.h"
#include "platform/render/Screen.h"
#include "platform/render/TextureStore.h"
#include "platform/system/Preferences.h"
#include "progress/LevelUnlocks.h"
#include "ui/PlayerSettings.h"
#include "unit/player/LevelFixture.h"

namespace tether {
namespace {

// Fixes the screen at 1920x1080, which the aspect checks rely on, and runs one frame before each
// test.
class Ripple : public testing::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    Screen::SetSize({1920, 1080});
    Frame();
  }
};

TEST_F(Ripple, UnusedSlotsCountAsLongFinishedAndKeepAgeing) {
  for (const Droplet& d : ripple->droplets()) EXPECT_GE(d.time, 1000.0f);
  const float before = ripple->droplets()[2].time;
  Frames(30);  // 0.5 s of game time: ripples age twice as fast
  EXPECT_NEAR(ripple->droplets()[2].time - before, 1.0f, 1e-3f);
}

// Three slots are reused in turn, so the fourth ripple lands in slot 0. dropCount goes on to 4
// because it counts ripples started, not slots.
TEST_F(Ripple, FourthEmitRestartsTheFirstSlot) {
  ripple->Emit({0.1f, 0.2f});
  Frame();
  ripple->Emit({0.3f, 0.4f});
  ripple->Emit({0.5f, 0.6f});
  Frame();
  ripple->Emit({0.9f, 0.8f});
  EXPECT_EQ(ripple->dropCount(), 4);
  EXPECT_EQ(ripple->droplets()[0].position, (Vec2{0.9f, 0.8f}));
  EXPECT_FLOAT_EQ(ripple->droplets()[0].time, 0.0f);
  EXPECT_EQ(ripple->droplets()[1].position, (Vec2{0.3f, 0.4f}));
  // Slot 1 lived through one frame at double speed, 2/60. Slot 0 had seen two frames and would
  // read 4/60 had the last Emit not reset it.
  EXPECT_NEAR(ripple->droplets()[1].time, 2.0f / 60.0f, 1e-5f);
}

TEST_F(Ripple, ReducedMotionStartsNoRipple) {
  // The setting takes effect at the next Emit, with no frame in between.
  LevelUnlocks::Store(*world).SetInt(PlayerSettings::kReducedMotion, 1);
  ripple->Emit({0.5f, 0.5f});
  EXPECT_EQ(ripple->dropCount(), 0);
  LevelUnlocks::Store(*world).SetInt(PlayerSettings::kReducedMotion, 0);
  ripple->Emit({0.5f, 0.5f});
  EXPECT_EQ(ripple->dropCount(), 1);
}

TEST_F(Ripple, RipplesStandStillWhileTimeDoes) {
  ripple->Emit({0.5f, 0.5f});
  world->clock().SetTimeScale(0);
  Frames(20);
  EXPECT_FLOAT_EQ(ripple->droplets()[0].time, 0.0f);
}

TEST_F(Ripple, ShaderGetsAspectCorrectedDropsAndParameters) {
  ripple->refractionStrength = 0.25f;
  ripple->waveSpeed = 2.0f;
  ripple->Emit({0.5f, 0.25f});
  // The zero-length frame hands the values to the material without ageing the drop, so its z is
  // still 0.
  Frame(0);
  const Material* m = ripple->material();
  ASSERT_NE(m, nullptr);
  const float aspect = 1920.0f / 1080.0f;
  const Vec4 drop = m->GetVector("_Drop1");
  // Just x is scaled by the aspect: 0.5 * 1.778 is about 0.889, while y stays 0.25.
  EXPECT_FLOAT_EQ(drop.x, 0.5f * aspect);
  EXPECT_FLOAT_EQ(drop.y, 0.25f);
  EXPECT_FLOAT_EQ(drop.z, 0.0f);
  EXPECT_EQ(m->GetVector("_Params1"), (Vec4{aspect, 1, 0.5f, 0}));
  EXPECT_EQ(m->GetVector("_Params2"), (Vec4{1, 1 / aspect, 0.25f, 0.7f}));
  EXPECT_EQ(m->GetVector("_Reflection"), (Vec4{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(m->GetTexture("_GradTex"), ripple->gradTexture());
  // The pass is on the camera's chain.
  ASSERT_FALSE(camera->postProcess.empty());
  // Compares addresses: the last pass must be this very material, not an equal copy.
  EXPECT_EQ(camera->postProcess.passes().back().get(), m);
}

TEST_F(Ripple, PassRestsUntilAnEmitAndAgainOnceItsRingHasLeftTheView) {
  const auto resting = [&] {
    const auto& passes = camera->postProcess.passes();
    for (std::size_t i = 0; i < passes.size(); ++i) {
      if (passes[i].get() == ripple->material()) return camera->postProcess.resting(i);
    }
    ADD_FAILURE() << "the ripple is not on the chain";
    return false;
  };
  EXPECT_TRUE(resting()) << "slots never used draw nothing";
  // Ripple age runs at 2 per second; the front crosses the view at waveSpeed (1.25 view heights
  // a second of age) and the profile is flat one unit of age behind it. A 16:9 view's farthest
  // corner is 1.02 from its centre and 2.04 from a corner.
  struct Case {
    Vec2 at;
    int runningAt, restingAt;  // frames after the emit
  } cases[] = {{{0.5f, 0.5f}, 50, 60}, {{0, 0}, 75, 85}, {{1, 1}, 75, 85}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.at.x << "," << c.at.y);
    ripple->Emit(c.at);
    Frame();
    EXPECT_FALSE(resting());
    Frames(c.runningAt - 1);
    EXPECT_FALSE(resting());
    Frames(c.restingAt - c.runningAt);
    EXPECT_TRUE(resting());
  }
  ripple->waveSpeed = 0;  // no front: never sure the picture is left alone
  Frame();
  EXPECT_FALSE(resting());
}

TEST(RippleProfile, BakedTextureFollowsTheWaveform) {
  const auto alpha = RippleEffect::BakeWaveform(RippleEffect::DefaultWaveform());
  // 0.5 of 255 is 127.5, stored as 128.
  EXPECT_EQ(alpha[0], 128);                                      // 0.5 at the start
  EXPECT_EQ(alpha[static_cast<std::size_t>(0.05 * 2048)], 255);  // the first crest
  // 0.15 * 2048 is 307.2, cut to index 307. The sample sits slightly beside that time, so 26
  // (about 0.1 of 255) may be off by one.
  EXPECT_NEAR(alpha[static_cast<std::size_t>(0.15 * 2048)], 26, 1);
  EXPECT_EQ(alpha[2047], 128);  // flat after the last key
}

TEST(RippleShader, ReadsEveryParameterTheComponentSets) {
  std::ifstream in(std::string(TETHER_TEST_ASSETS) + "/shaders/ripple.frag");
  ASSERT_TRUE(in.good());
  std::stringstream text;
  text << in.rdbuf();
  const std::string src = text.str();
  // rfind from position 0 matches at the very start or not at all. GLSL ES 3.00 needs the version
  // directive on the first line, so not even a comment may precede it.
  EXPECT_EQ(src.rfind("#version 300 es", 0), 0u);
  for (const char* u : {"_MainTex", "_GradTex", "_Drop1", "_Drop2", "_Drop3", "_Reflection", "_Params1", "_Params2",
                        "in vec2 vUv", "out vec4 fragColor"}) {
    // A plain text search that needs no GL context: a name renamed in the shader alone shows up
    // here, though the shader is not compiled.
    EXPECT_NE(src.find(u), std::string::npos) << u;
  }
}

}  // namespace
}  // namespace tether
