#pragma once
// FNV-1a, 64 bits, a byte at a time: the hash the game's own files use to name and check what
// they hold (a best run's level, its record, kept GPU programs). Carried on across pieces:
// Fnv1a(Fnv1a(kFnv1aStart, a, n), b, m) is the hash of a followed by b.
#include <cstddef>
#include <cstdint>

namespace tether {

inline constexpr std::uint64_t kFnv1aStart = 0xcbf29ce484222325ull;

inline std::uint64_t Fnv1a(std::uint64_t h, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 0x100000001b3ull;
  return h;
}

}  // namespace tether
