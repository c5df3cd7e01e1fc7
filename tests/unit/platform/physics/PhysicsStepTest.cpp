// How many physics steps a frame runs, under time scale and step length.
#include <gtest/gtest.h>

#include "unit/platform/physics/PhysicsTestScene.h"

namespace tether::test {
namespace {

struct StepCounter : Component {
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

struct StepCase {
  const char* name;
  double frameSeconds;
  float stepSeconds;
  float timeScale;
  int frames;
  int expectedSteps;
};

class PhysicsStepTest : public PhysicsScene, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PhysicsStepTest, StepsFollowScaledTimeOverStepLength) {
  const StepCase& c = GetParam();
  auto* counter = world.Spawn("Counter")->AddComponent<StepCounter>();
  world.clock().SetFixedDeltaTime(c.stepSeconds);
  world.clock().SetTimeScale(c.timeScale);
  for (int i = 0; i < c.frames; ++i) world.RunFrame(c.frameSeconds);
  EXPECT_EQ(counter->steps, c.expectedSteps);
}

INSTANTIATE_TEST_SUITE_P(
    Clock, PhysicsStepTest,
    ::testing::Values(StepCase{"Default", 1.0 / 60, 0.02f, 1, 60, 50},
                      StepCase{"HalfSpeed", 1.0 / 60, 0.02f, 0.5f, 60, 25},
                      // Slow motion that also shortens the step keeps the step rate up.
                      StepCase{"HalfSpeedHalfStep", 1.0 / 60, 0.02f * 0.5f, 0.5f, 60, 50},
                      StepCase{"SlowMotionShortStep", 1.0 / 60, 0.025f * 0.5f, 0.5f, 60, 40},
                      StepCase{"StepPerFrame", 1.0 / 60, 1.0f / 60, 1, 60, 60},
                      StepCase{"DoubleSpeed", 1.0 / 60, 0.02f, 2, 60, 100},
                      StepCase{"Paused", 1.0 / 60, 0.02f, 0, 60, 0},
                      // A late frame is capped: at most maxStepsPerFrame steps, no spiral.
                      StepCase{"LateFrames", 1.0, 0.02f, 1, 3, 24}),
    [](const auto& info) { return std::string(info.param.name); });

using StepLengthTest = PhysicsScene;

TEST_F(StepLengthTest, StepLengthChangedMidRunTakesEffectOnTheNextFrame) {
  auto* counter = world.Spawn("Counter")->AddComponent<StepCounter>();
  for (int i = 0; i < 30; ++i) world.RunFrame(1.0 / 60);  // 0.5 s at 0.02
  EXPECT_EQ(counter->steps, 25);
  world.clock().SetFixedDeltaTime(0.01f);
  for (int i = 0; i < 30; ++i) world.RunFrame(1.0 / 60);  // 0.5 s at 0.01
  EXPECT_EQ(counter->steps, 75);

  // The bodies are stepped with the new length too: a second of fall still gives g·t.
  GameObject* ball = Ball("Ball", {0, 0});
  for (int i = 0; i < 60; ++i) world.RunFrame(1.0 / 60);
  EXPECT_NEAR(Body(ball).velocity().y, -9.81f, 0.02f);
}

}  // namespace
}  // namespace tether::test
