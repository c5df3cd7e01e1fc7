// The wrapping rope's geometry on its own: aim, nearest vertex, rope side and climbing bounds.
#include <gtest/gtest.h>

#include "grapple/RopeRules.h"

namespace tether {
namespace {

TEST(RopeRules, AimPointsAtThePointerAndRightWhenOnTheCharacter) {
  struct Case { Vec2 from, to, expected; };
  const Case cases[] = {
      {{0, 0}, {0, 0}, {1, 0}},            // on the character: to the right
      {{5, 5}, {5, 9}, {0, 1}},            // straight up
      {{1, 1}, {-3, 1}, {-1, 0}},          // straight left
      {{0, 0}, {3, -4}, {0.6f, -0.8f}},    // a negative angle is taken round to 0..360
  };
  for (const Case& c : cases) {
    const Vec2 aim = rope::AimDirection(c.from, c.to);
    EXPECT_NEAR(aim.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(aim.y, c.expected.y, 1e-5f);
  }
}

TEST(RopeRules, NearestVertexTakesTheEarliestOnTiesAndNoneOfNothing) {
  EXPECT_EQ(rope::ClosestVertex({}, {1, 1}), -1);
  EXPECT_EQ(rope::ClosestVertex({{0, 2}, {2, 0}, {5, 5}}, {1, 1}), 0);  // a tie: the first
  EXPECT_EQ(rope::ClosestVertex({{5, 5}, {2, 0}, {0, 2}}, {1.1f, 1}), 1);
}

TEST(RopeRules, SideDependsOnlyOnTheRopeNotOnWhereItHangs) {
  // Anchor above, wrap point to its right and below; the character on either side.
  const Vec2 anchor{0, 9.5f}, hinge{3, 3};
  const int left = rope::SideOf(anchor, hinge, {4, 0});
  const int right = rope::SideOf(anchor, hinge, {6, 0});
  EXPECT_NE(left, right);
  for (Vec2 shift : {Vec2{1000, -500}, Vec2{-2000, 3000}}) {
    EXPECT_EQ(rope::SideOf(anchor + shift, hinge + shift, Vec2{4, 0} + shift), left);
    EXPECT_EQ(rope::SideOf(anchor + shift, hinge + shift, Vec2{6, 0} + shift), right);
  }
  // The mirror image swings on the mirrored side.
  EXPECT_EQ(rope::SideOf({0, 9.5f}, {-3, 3}, {-4, 0}), -left);
}

TEST(RopeRules, ClimbingStopsAtTheShortestRopeAndTheReach) {
  struct Case { float length, change, expected; };
  const Case cases[] = {
      {5, -1, 4},       // climb
      {1.2f, -1, 1},    // not below the shortest rope
      {5, 1, 6},        // lengthen
      {19.5f, 1, 20},   // not beyond the reach
      {0.5f, -1, 0.5f}, // already shorter: climbing does not shorten it further
      {0.5f, 1, 1.5f},  // but it can be let out
      {25, 1, 25},      // already longer: no longer still
      {25, -1, 24},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(rope::ClimbedLength(c.length, c.change, 1, 20), c.expected) << c.length << " " << c.change;
  }
}

}  // namespace
}  // namespace tether
