// The camera's arithmetic: follow start lines, follow step, shake offsets and fade.
#include <gtest/gtest.h>

#include "camera/CameraRules.h"

namespace tether {
namespace {

TEST(CameraRules, FollowStartLines) {
  struct Case { int level; float x; bool follows; };
  for (const Case c : {Case{11, 0.0f, false}, Case{11, 0.01f, true}, Case{1, -5.0f, false},
                       Case{12, -31.0f, true}, Case{12, -32.0f, false}, Case{32, -40.0f, false}}) {
    EXPECT_EQ(cameraRules::ShouldFollow(c.level, c.x), c.follows) << c.level << " at " << c.x;
  }
}

TEST(CameraRules, FollowStepClampsTheTargetAndLimitsTheFraction) {
  const Vec3 cam{0, 0, -10};
  // speed 1: straight onto the clamped target, z drawn to 0.
  EXPECT_EQ(cameraRules::FollowStep(cam, {50, 2, 0}, 1, -5, 20, -1, 1), (Vec3{20, 1, 0}));
  // speed 0 never moves; speeds past 1 count as 1.
  EXPECT_EQ(cameraRules::FollowStep(cam, {50, 2, 0}, 0, -5, 20, -1, 1), cam);
  EXPECT_EQ(cameraRules::FollowStep(cam, {50, 2, 0}, 3, -5, 20, -1, 1), (Vec3{20, 1, 0}));
  const Vec3 half = cameraRules::FollowStep(cam, {10, -3, 0}, 0.5f, -5, 20, -1, 1);
  EXPECT_EQ(half, (Vec3{5, -0.5f, -5}));
}

TEST(CameraRules, ShakeFadesToZeroAsItsTimeRunsOut) {
  cameraRules::Shake s = cameraRules::StartShake(0.2f, 0.2f);
  EXPECT_FLOAT_EQ(s.shakeFadeTime, 1.0f);
  for (int i = 0; i < 4; ++i) s = cameraRules::AdvanceShake(s, 0.05f);
  EXPECT_LE(s.shakeTime, 1e-6f);
  EXPECT_NEAR(s.shakePower, 0.0f, 1e-6f);
  s = cameraRules::AdvanceShake(s, 0.05f);
  EXPECT_EQ(s.shakePower, 0.0f);  // never passes 0
  // No time passing (paused): the power stays.
  cameraRules::Shake paused = cameraRules::AdvanceShake(cameraRules::StartShake(0.5f, 1), 0);
  EXPECT_FLOAT_EQ(paused.shakePower, 1.0f);
  EXPECT_FLOAT_EQ(paused.shakeTime, 0.5f);
}

TEST(CameraRules, ShakeOffsetGoesOnlyLeftAndDown) {
  EXPECT_EQ(cameraRules::ShakeOffset(0.5f, -1, 0), (Vec3{-0.5f, 0, 0}));
  EXPECT_EQ(cameraRules::ShakeOffset(0.5f, -1, -1), (Vec3{-0.5f, -0.5f, 0}));
  EXPECT_EQ(cameraRules::ShakeOffset(0.5f, 0, 0), (Vec3{0, 0, 0}));
}

}  // namespace
}  // namespace tether
