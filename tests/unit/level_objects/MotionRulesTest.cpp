// The arithmetic of the moving level objects, without a scene.
#include "level_objects/MotionRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tether::motion {
namespace {

TEST(SamePointTest, SquaredDistanceBelowOneE10IsTheSamePoint) {
  struct Case { Vec3 offset; bool same; };
  const Case cases[] = {
      {{0, 0, 0}, true},
      {{9e-6f, 0, 0}, true},     // 8.1e-11
      {{1.1e-5f, 0, 0}, false},  // 1.21e-10
      {{0, 0, 2e-5f}, false},    // z counts too
      {{7e-6f, 7e-6f, 0}, true}, // 9.8e-11 over two axes
      {{8e-6f, 8e-6f, 0}, false},
  };
  const Vec3 base{3, -2, 0};
  for (const auto& c : cases) {
    EXPECT_EQ(SamePoint(base, base + c.offset), c.same) << c.offset.x << "," << c.offset.y << "," << c.offset.z;
  }
}

TEST(MoveTowardsTest, StepsByAtMostTheDistanceAndLandsExactlyWithinReach) {
  EXPECT_EQ(MoveTowards({0, 0, 0}, {10, 0, 0}, 3), (Vec3{3, 0, 0}));
  const Vec3 diag = MoveTowards({0, 0, 0}, {3, 4, 0}, 2.5f);
  EXPECT_FLOAT_EQ(diag.x, 1.5f);
  EXPECT_FLOAT_EQ(diag.y, 2.0f);
  // Within reach the result is the target itself, bit for bit, so arrival tests hold.
  const Vec3 target{0.1f, 0.7f, 0};
  EXPECT_EQ(MoveTowards({0.05f, 0.69f, 0}, target, 1), target);
  EXPECT_EQ(MoveTowards(target, target, 0), target);
  EXPECT_EQ(MoveTowards({1, 1, 0}, {5, 1, 0}, 0), (Vec3{1, 1, 0}));
}

TEST(ShuttleTargetTest, OnlyAnArrivalChangesTheDestination) {
  const Vec3 a{-4, 1, 0}, b{6, 1, 0}, origin{};
  EXPECT_EQ(ShuttleTarget(a, a, b, origin), b);
  EXPECT_EQ(ShuttleTarget(b, a, b, origin), a);
  EXPECT_EQ(ShuttleTarget({1, 1, 0}, a, b, origin), origin);  // on neither: keep going
  EXPECT_EQ(ShuttleTarget({1, 1, 0}, a, b, b), b);
  // A and B on the same spot: A wins.
  EXPECT_EQ(ShuttleTarget(a, a, a, origin), a);
}

TEST(ShuttleTargetTest, AMoverPlacedOnAGoesToBAndBackForEver) {
  const Vec3 a{0, 0, 0}, b{1, 0, 0};
  Vec3 position = a, target{};
  std::vector<float> turns;  // x at the frames where the destination changed
  for (int frame = 0; frame < 100; ++frame) {
    const Vec3 next = ShuttleTarget(position, a, b, target);
    if (!(next == target)) turns.push_back(position.x);
    target = next;
    position = MoveTowards(position, target, 0.3f);
  }
  // 0 → 0.3 → 0.6 → 0.9 → 1 (lands exactly) → back: a turn every 4 frames at alternating ends.
  ASSERT_GE(turns.size(), 20u);
  for (std::size_t i = 0; i < turns.size(); ++i) EXPECT_EQ(turns[i], i % 2 == 0 ? 0.0f : 1.0f) << i;
}

TEST(HammerSwingTest, DefaultsSwingFirstTowardMinAndTurnAtBothLimits) {
  HammerSwing s;  // angle 0, not growing
  float lowest = 0, highest = 0;
  int turnsAtMin = 0, turnsAtMax = 0;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    const HammerSwing next = StepHammer(s, 5, 1.0f / 60, -50, 50);
    if (frame == 0) {
      EXPECT_LT(next.rotateAngle, 0) << "first move goes toward minZ";
    }
    if (!s.rotateRight && next.rotateRight) ++turnsAtMin;
    if (s.rotateRight && !next.rotateRight) ++turnsAtMax;
    s = next;
    lowest = std::min(lowest, s.rotateAngle);
    highest = std::max(highest, s.rotateAngle);
  }
  // 60 s at 5°/s = 300°: 0 → −50 (10 s), −50 → 50 (20 s), 50 → −50 (20 s), −50 → 0 (10 s).
  EXPECT_EQ(turnsAtMin, 2);
  EXPECT_EQ(turnsAtMax, 1);
  const float step = 5.0f / 60;
  EXPECT_LE(lowest, -50.0f);
  EXPECT_GE(lowest, -50.0f - step);  // overshoots by at most one step
  EXPECT_GE(highest, 50.0f);
  EXPECT_LE(highest, 50.0f + step);
  // Each of the three turns costs up to two steps of travel past the limit and back.
  EXPECT_NEAR(s.rotateAngle, 0, 3 * 2 * step);
}

TEST(HammerSwingTest, TurnsOnTheFrameThatReachesALimitAndAppliesTheStepFirst) {
  struct Case { HammerSwing before; float expectAngle; bool expectRight; };
  const Case cases[] = {
      {{-49, false}, -50, true},   // reaches minZ exactly: turns
      {{-48, false}, -49, false},  // short of it: keeps falling
      {{49.5f, true}, 50.5f, false},  // passes maxZ: turns back
      {{-52, false}, -53, true},   // already past (scene start outside): turns at once
      {{60, false}, 59, false},    // above max but falling: keeps falling
  };
  for (const auto& c : cases) {
    const HammerSwing after = StepHammer(c.before, 1, 1, -50, 50);
    EXPECT_FLOAT_EQ(after.rotateAngle, c.expectAngle) << c.before.rotateAngle;
    EXPECT_EQ(after.rotateRight, c.expectRight) << c.before.rotateAngle;
  }
}

TEST(SpinTest, AccumulatesSignedDegrees) {
  float angle = 0;
  for (int i = 0; i < 60; ++i) angle = StepSpin(angle, -90, 1.0f / 60);
  EXPECT_NEAR(angle, -90, 1e-3);
  EXPECT_FLOAT_EQ(StepSpin(350, 20, 1), 370);  // not wrapped: the transform takes any angle
}

TEST(LauncherRuleTest, FiresOnlyWhenTimeIsStrictlyPastCanFire) {
  EXPECT_FALSE(StepLauncher(1.0, 1.0f, 0.5f).fire);
  EXPECT_FALSE(StepLauncher(0.0, 0.0f, 0.5f).fire);
  const LauncherShot shot = StepLauncher(1.01, 1.0f, 0.5f);
  EXPECT_TRUE(shot.fire);
  EXPECT_FLOAT_EQ(shot.canFire, 1.51f);
  EXPECT_FLOAT_EQ(StepLauncher(0.5, 1.0f, 0.5f).canFire, 1.0f);  // unchanged when not firing
}

TEST(LauncherRuleTest, ARateOfZeroFiresNothingWhileTheClockStandsStill) {
  // 0.7 s is just below 0.7f: a double comparison with the float canFire would fire every frame.
  for (const double pausedAt : {0.7, 0.1, 1.0 / 3, 12345.678}) {
    float canFire = 0;
    int shots = 0;
    for (int frame = 0; frame < 10; ++frame) {
      const LauncherShot shot = StepLauncher(pausedAt, canFire, 0.0f);
      shots += shot.fire;
      canFire = shot.canFire;
    }
    EXPECT_EQ(shots, 1) << "paused at " << pausedAt;
  }
}

TEST(LauncherRuleTest, RateCountsAndLateFramesDoNotCatchUp) {
  struct Case { float fireRate; double frameLength; int frames; int expectShots; };
  const Case cases[] = {
      {0.5f, 1.0 / 60, 120, 4},  // 2 s: at t≈1/60, 0.52, 1.03, 1.55
      {0.0f, 1.0 / 60, 10, 10},  // rate 0: once per frame, never more
      {0.5f, 3.0, 3, 3},         // 3 s frames: one shot each, no back-fill
      {1.0f, 0.25, 16, 4},       // 4 s: t = 0.25, 1.5 (>1.25), 2.75 (>2.5), 4 (>3.75)
  };
  for (const auto& c : cases) {
    float canFire = 0;
    int shots = 0;
    for (int f = 1; f <= c.frames; ++f) {
      const LauncherShot shot = StepLauncher(f * c.frameLength, canFire, c.fireRate);
      if (shot.fire) ++shots;
      canFire = shot.canFire;
    }
    EXPECT_EQ(shots, c.expectShots) << "fireRate " << c.fireRate << " frame " << c.frameLength;
  }
}

TEST(LocalAxisStepTest, TurnsWithRotationAndScalesWithSpeedAndTime) {
  const Vec3 up = LocalAxisStep({0, 1}, 0, 4, 0.5f);
  EXPECT_FLOAT_EQ(up.y, 2);
  EXPECT_NEAR(up.x, 0, 1e-6);
  const Vec3 flipped = LocalAxisStep({0, -1}, 180, 4, 0.5f);  // an upside-down spike's down is world up
  EXPECT_NEAR(flipped.x, 0, 1e-5);
  EXPECT_NEAR(flipped.y, 2, 1e-5);
  const Vec3 left = LocalAxisStep({0, 1}, 90, 1, 1);  // counter-clockwise: up turns to -x
  EXPECT_NEAR(left.x, -1, 1e-6);
  EXPECT_NEAR(left.y, 0, 1e-6);
}

TEST(SlowMotionTest, StepLengthIsATenthOfTheScale) {
  EXPECT_FLOAT_EQ(SlowMotionStepLength(0.5f), 0.05f);
  EXPECT_FLOAT_EQ(SlowMotionStepLength(0.3f), 0.03f);
  EXPECT_FLOAT_EQ(SlowMotionStepLength(0.25f), 0.025f);
}

}  // namespace
}  // namespace tether::motion
