// The dash's arithmetic: the double-tap window, the energy's refill and cost, the dash length.
#include <gtest/gtest.h>

#include "player/DashRules.h"
#include "player/Mana.h"
#include "player/Player.h"
#include "player/PlayerRules.h"

namespace tether {
namespace {

TEST(DashRules, DoubleTapWindowIncludesItsEndAndNothingPast) {
  struct Case { float gap; bool dash; };
  for (const Case c : {Case{0.0f, true}, Case{0.2f, true}, Case{0.21f, false}, Case{0.25f, false}}) {
    EXPECT_EQ(dash::WithinDoubleTap(c.gap, Player::doubleClickTime), c.dash) << "gap " << c.gap;
  }
  // Float timestamps: a nominal 0.2 s gap measured late in a level still counts.
  const float first = 117.35f, second = 117.55f;
  EXPECT_TRUE(dash::WithinDoubleTap(second - first, Player::doubleClickTime));
}

TEST(DashRules, OnlyExactlyFullEnergyIsFull) {
  EXPECT_TRUE(dash::IsFull(100.0f));
  EXPECT_FALSE(dash::IsFull(99.99f));
  EXPECT_FALSE(dash::IsFull(130.0f));  // an orb's overflow before the bar clamps it
}

TEST(DashRules, DashCostIsTakenWholeFromAFullBarOnly) {
  EXPECT_FLOAT_EQ(dash::SpendForDash(100.0f), 0.0f);
  EXPECT_FLOAT_EQ(dash::SpendForDash(130.0f), 30.0f);
  // The second bar update of the same dash finds less than 100 and leaves it alone.
  EXPECT_FLOAT_EQ(dash::SpendForDash(dash::SpendForDash(100.0f) + 1.0f), 1.0f);
}

TEST(DashRules, ManaRefillsAtItsRateAndClamps) {
  Mana m;
  EXPECT_FLOAT_EQ(m.manaAmount, 0.0f);
  for (int i = 0; i < 50; ++i) m.Update(0.1f);  // 5 s
  EXPECT_NEAR(m.manaAmount, 50.0f, 1e-3f);
  for (int i = 0; i < 60; ++i) m.Update(0.1f);  // 6 s more: full, not 110
  EXPECT_FLOAT_EQ(m.manaAmount, 100.0f);
  EXPECT_FLOAT_EQ(m.GetManaNormalized(), 1.0f);
  m.manaAmount = -5;  // clamped from below as well
  m.Update(0);
  EXPECT_FLOAT_EQ(m.manaAmount, 0.0f);
}

TEST(DashRules, TrySpendManaNeedsTheWholeAmount) {
  Mana m;
  m.manaAmount = 40;
  m.TrySpendMana(50);
  EXPECT_FLOAT_EQ(m.manaAmount, 40.0f);
  m.TrySpendMana(40);
  EXPECT_FLOAT_EQ(m.manaAmount, 0.0f);
}

TEST(DashRules, MegaDashFixesTheLengthAndPlainDashesKeepIt) {
  EXPECT_FLOAT_EQ(dash::NextStartDashTime(false, 0.4f), 0.4f);
  EXPECT_FLOAT_EQ(dash::NextStartDashTime(true, 0.4f), 0.22f);
  EXPECT_FLOAT_EQ(dash::NextStartDashTime(true, 0.1f), 0.22f);
}

TEST(DashRules, TrailShapes) {
  const auto dashShape = dash::TrailShapeFor(dash::TrailKind::Dash);
  ASSERT_EQ(dashShape.width.size(), 3u);
  EXPECT_FLOAT_EQ(dashShape.width[1].time, 0.5f);
  EXPECT_FLOAT_EQ(dashShape.width[1].width, 0.7f);
  const auto mega = dash::TrailShapeFor(dash::TrailKind::MegaDash);
  EXPECT_EQ(mega.colors[0], (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(mega.colors[1].g, 235.0f / 255.0f);
  const auto rest = dash::TrailShapeFor(dash::TrailKind::Rest);
  ASSERT_EQ(rest.width.size(), 2u);
  EXPECT_FLOAT_EQ(rest.width[0].width, 1.0f);
  EXPECT_FLOAT_EQ(rest.alphas[1], 0.0f);
}

TEST(PlayerRules, BoundsClampXKeepYAndFlattenZ) {
  struct Case { Vec3 in; Vec3 out; };
  for (const Case c : {Case{{-12, 3, 5}, {-10, 3, 0}}, Case{{250, -1, 0}, {200, -1, 0}},
                       Case{{7, 2, -4}, {7, 2, 0}}}) {
    EXPECT_EQ(playerRules::ClampToBounds(c.in, -10, 200), c.out);
  }
}

}  // namespace
}  // namespace tether
