/*
 * Computes the figures for a level's end from the arguments alone, so the functions can be called
 * in any order.
 */
#include "progress/LevelScore.h"

namespace tether {

namespace {
// Unsigned arithmetic wraps by definition; converting back to 32-bit signed is modular in C++20.
std::int32_t WrappingMultiply(std::int32_t a, std::int32_t b) {
  // 100,000,000 coins times 27 is 2,700,000,000, which wraps to -1,594,967,296.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
}  // namespace

std::int32_t LevelScore(std::int32_t coins) { return WrappingMultiply(coins, kScorePerCoin); }

std::int32_t DoubledCoins(std::int32_t coins) { return WrappingMultiply(coins, 2); }

std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::string CountText(std::int32_t value) { return std::to_string(value); }

int MilestoneFlag(int level) {
  switch (level) {
    case 10: return 1;
    case 15: return 2;
    case 20: return 3;
    case 25: return 4;
    case 30: return 5;
    case 32: return 6;
    default: return 0;
  }
}

bool IsShopMilestone(int level) {
  const int flag = MilestoneFlag(level);
  // Excludes flag 6, so winning level 32 does not open the shop.
  return flag >= 1 && flag <= 5;
}

int NextTransitionCount(int currentLevel, std::size_t levelCount) {
  // With 32 levels, 30 gives 31, and 31 stays 31. Widening first keeps the addition from
  // overflowing.
  const long long next = static_cast<long long>(currentLevel) + 1;
  return next < static_cast<long long>(levelCount) ? static_cast<int>(next) : currentLevel;
}

std::vector<float> PulseRisingScales() {
  std::vector<float> out;
  // Four rounded steps end just below 1.2f, so the peak is included and five values result.
  for (float s = 1.0f; s <= kPulsePeak; s += kPulseStep) out.push_back(s);
  return out;
}

std::vector<float> PulseFallingScales() {
  std::vector<float> out;
  for (float s = kPulsePeak; s >= 1.0f; s -= kPulseStep) out.push_back(s);
  return out;
}

}  // namespace tether
