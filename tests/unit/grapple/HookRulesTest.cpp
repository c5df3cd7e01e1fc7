// The hook's arithmetic: nearest hinge, release push, wear of a held hinge.
#include <gtest/gtest.h>

#include "grapple/HookRules.h"

namespace tether {
namespace {

TEST(HookRules, NearestHingeIsMeasuredInThreeDimensions) {
  // The second is nearer in x and y but far behind in z.
  const std::vector<Vec3> hinges{{3, 0, 0}, {1, 1, 10}, {-4, 0, 0}};
  EXPECT_EQ(hook::ClosestHingeIndex(hinges, {0, 0, 0}), 0);
  EXPECT_EQ(hook::ClosestHingeIndex(hinges, {0, 0, 9}), 1);
}

TEST(HookRules, TiesGoToTheFirstAndNoHingeGivesNone) {
  EXPECT_EQ(hook::ClosestHingeIndex({{2, 0, 0}, {-2, 0, 0}, {0, 2, 0}}, {0, 0, 0}), 0);
  EXPECT_EQ(hook::ClosestHingeIndex({{5, 5, 0}, {0, 2, 0}, {2, 0, 0}}, {0, 0, 0}), 1);
  EXPECT_EQ(hook::ClosestHingeIndex({}, {0, 0, 0}), -1);
}

TEST(HookRules, ReleasePush) {
  struct Case { bool right, left, force, stopmvt; Vec2 expected; };
  const Vec2 v{3, -7};
  const Case cases[] = {
      {true, false, false, false, {12, -7}},   // right: +Xforce, vertical kept
      {false, true, false, false, {-12, -7}},  // left
      {true, true, false, false, {-12, -7}},   // both: left wins
      {false, false, false, false, {3, -7}},   // neither
      {true, true, true, false, {3, -7}},      // the fireflies were reached
      {true, true, false, true, {3, -7}},      // the level end was reached
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hook::ReleaseVelocity(v, c.right, c.left, c.force, c.stopmvt, 12), c.expected)
        << c.right << c.left << c.force << c.stopmvt;
  }
}

TEST(HookRules, WearShowsCracksBelowThreeAndOneAndAHalfAndBreaksAtZero) {
  // Quarter-second frames keep the thresholds exact: 3.0 and 1.5 themselves show nothing new.
  struct Case { float before; bool first, second, breaks; };
  const Case cases[] = {{3.25f, false, false, false}, {3.125f, true, false, false},
                        {1.75f, true, false, false},  {1.625f, true, true, false},
                        {0.375f, true, true, false},  {0.25f, true, true, true},
                        {0.125f, true, true, true}};
  for (const Case& c : cases) {
    const hook::Wear w = hook::StepWear(c.before, 0.25f);
    EXPECT_FLOAT_EQ(w.timer, c.before - 0.25f);
    EXPECT_EQ(w.showFirst, c.first) << c.before;
    EXPECT_EQ(w.showSecond, c.second) << c.before;
    EXPECT_EQ(w.breaks, c.breaks) << c.before;
  }
}

}  // namespace
}  // namespace tether
