// The pure arithmetic of a level's end: score, doubling, texts, milestones, the transition count,
// "levelAt" raising and the coin pulse.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "progress/LevelScore.h"
#include "progress/LevelUnlocks.h"

namespace tether {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Both results are the low 32 bits of the product, read as signed. In the kMax row, 27 × (2^31 −
// 1) leaves 2^31 − 27, which is 0x7FFFFFE5, and kMin doubled loses its only set bit and gives 0.
// The ordinary row is 7 × 27 = 189.
TEST(ProgressLevelScore, ScoreAndDoublingWrapAt32Bits) {
  const struct {
    std::int32_t coins, score, doubled;
  } cases[] = {
      {7, 189, 14},
      {0, 0, 0},
      {-3, -81, -6},
      {0x40000000, static_cast<std::int32_t>(0xC0000000u), kMin},  // 2^30 × 27 wraps, × 2 reaches the minimum
      {kMax, static_cast<std::int32_t>(0x7FFFFFE5u), -2},
      {kMin, kMin, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coins);
    EXPECT_EQ(LevelScore(c.coins), c.score);
    EXPECT_EQ(DoubledCoins(c.coins), c.doubled);
  }
  EXPECT_EQ(WrappingAdd(kMax, 1), kMin);
  EXPECT_EQ(WrappingAdd(100, 14), 114);
}

TEST(ProgressLevelScore, CountsArePlainDigits) {
  EXPECT_EQ(CountText(189), "189");
  EXPECT_EQ(CountText(1234567), "1234567") << "no grouping";
  EXPECT_EQ(CountText(-42), "-42");
  EXPECT_EQ(CountText(kMin), "-2147483648");
}

// Flags 1 to 5 go with the shop levels, every fifth one from 10 to 30. Level 32 has flag 6 but is
// no shop milestone, so a nonzero flag must not be taken to mean a shop. Flag 0 stands for no
// milestone.
TEST(ProgressLevelScore, MilestoneTable) {
  const struct {
    int level, flag;
    bool shop;
  } cases[] = {{10, 1, true}, {15, 2, true},  {20, 3, true}, {25, 4, true}, {30, 5, true},
               {32, 6, false}, {1, 0, false}, {9, 0, false}, {31, 0, false}, {0, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(MilestoneFlag(c.level), c.flag);
    EXPECT_EQ(IsShopMilestone(c.level), c.shop);
  }
}

// The count is a zero-based index into the level marks, with -1 before the first transition. With
// 32 marks the last index is 31, and with none the count stays at -1.
TEST(ProgressLevelScore, TransitionCountStopsOnTheLastLevelMark) {
  EXPECT_EQ(NextTransitionCount(-1, 32), 0);
  EXPECT_EQ(NextTransitionCount(30, 32), 31);
  EXPECT_EQ(NextTransitionCount(31, 32), 31) << "a 33rd transition has no mark to point at";
  EXPECT_EQ(NextTransitionCount(-1, 0), -1) << "a record without level marks";
}

TEST(ProgressLevelScore, LevelAtIsOnlyEverRaised) {
  EXPECT_EQ(LevelUnlocks::Raised(0, 2), 2);
  EXPECT_EQ(LevelUnlocks::Raised(11, 6), 11);
  EXPECT_EQ(LevelUnlocks::Raised(11, 11), 11);
  EXPECT_EQ(LevelUnlocks::Raised(32, 33), 33);
}

TEST(ProgressLevelScore, PulseTakesFiveFramesUpAndFiveDown) {
  const auto up = PulseRisingScales();
  const auto down = PulseFallingScales();
  ASSERT_EQ(up.size(), 5u);
  ASSERT_EQ(down.size(), 5u);
  const float expected[] = {1.0f, 1.05f, 1.1f, 1.15f, 1.2f};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(up[i], expected[i], 1e-5f);
    // The falling scales mirror the rising ones: down[0] is 1.2 and down[4] is 1.0.
    EXPECT_NEAR(down[i], expected[4 - i], 1e-5f);
  }
  EXPECT_LE(up.back(), kPulsePeak);
  EXPECT_GE(down.back(), 1.0f) << "single-precision sums keep the last falling step";
}

}  // namespace
}  // namespace tether
