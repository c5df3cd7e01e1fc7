#pragma once
// The one seedable uniform random source of a world (splitmix64 seeding, xoshiro128**).
#include <cstdint>

namespace tether {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint32_t NextU32();
  /// Uniform in [0, 1).
  float Value();
  /// Uniform float in [min, max].
  float Range(float min, float max);
  /// Uniform integer in [min, max) like the engines game code was written for.
  int Range(int min, int maxExclusive);

 private:
  std::uint32_t s_[4]{};
};

}  // namespace tether
