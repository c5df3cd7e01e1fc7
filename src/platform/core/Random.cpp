/*
 * One seed is stretched into four state words, and each number drawn steps that state, so equal
 * seeds followed by the same calls give equal results.
 */
#include "platform/core/Random.h"

namespace tether {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
constexpr std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) {
  std::uint64_t a = SplitMix(seed), b = SplitMix(seed);
  s_[0] = static_cast<std::uint32_t>(a);
  s_[1] = static_cast<std::uint32_t>(a >> 32);
  s_[2] = static_cast<std::uint32_t>(b);
  // The forced low bit keeps the state from being all zero, which NextU32 would never leave.
  s_[3] = static_cast<std::uint32_t>(b >> 32) | 1u;
}

std::uint32_t Random::NextU32() {
  const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  // Taken before s_[1] changes below; the xors work in place, so their order matters.
  const std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

// The top 24 bits fit a float exactly, so the largest result is 16777215/16777216, below 1.
float Random::Value() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }

float Random::Range(float min, float max) {
  return min + (max - min) * static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);
}

int Random::Range(int min, int maxExclusive) {
  // An empty range consumes no draw.
  if (maxExclusive <= min) return min;
  // Widened because max minus min can overflow int. For Range(3, 7) the span is 4, and a draw of
  // 10 gives 3 + 2 = 5.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(NextU32() % span));
}

}  // namespace tether
