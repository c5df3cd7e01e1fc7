#pragma once
// The arithmetic of a level's end: score, coin doubling, the texts, the milestone table and the
// coin-counter pulse, kept free of scenes so that tests can call them directly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tether {

/// Score points per coin collected in a level.
inline constexpr std::int32_t kScorePerCoin = 27;

/// coins × 27 in 32-bit arithmetic that wraps instead of overflowing.
std::int32_t LevelScore(std::int32_t coins);
/// coins × 2 after a watched video, wrapping the same way.
std::int32_t DoubledCoins(std::int32_t coins);
/// a + b (coins banked into the balance), wrapping the same way.
std::int32_t WrappingAdd(std::int32_t a, std::int32_t b);
/// Plain decimal digits, a minus sign when negative, no grouping.
std::string CountText(std::int32_t value);

/// Which of the level controller's flags `reached1` … `reached6` winning `level` sets (0: none).
/// Levels 10, 15, 20, 25 and 30 unlock a power-up in the shop; level 32 is the last one.
int MilestoneFlag(int level);
/// True for the levels whose win returns to the menu with the shop opened.
bool IsShopMilestone(int level);

/// The new transition count after one more level exit: it moves on while it still indexes the
/// level marks and otherwise stays on the last one, so play is never held up.
int NextTransitionCount(int currentLevel, std::size_t levelCount);

/// Local scales the coin-counter pulse sets, one per frame, rising from 1 then falling back,
/// summed in single precision. The pulse snaps to 1.2 between the halves and to 1 at the end.
std::vector<float> PulseRisingScales();
std::vector<float> PulseFallingScales();
inline constexpr float kPulsePeak = 1.2f;
inline constexpr float kPulseStep = 0.05f;

}  // namespace tether
