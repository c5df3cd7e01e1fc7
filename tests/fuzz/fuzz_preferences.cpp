// Feeds arbitrary bytes to the preferences reader: it must never crash, and what it accepts must
// survive being written and read again (after one pass, which turns keys that are not UTF-8 into
// replacement characters).
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/system/Preferences.h"

namespace {
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto first = tether::Preferences::Parse(std::span<const std::uint8_t>(data, size));
  if (!first) return 0;
  const auto second = tether::Preferences::Parse(Bytes(tether::Preferences::Serialize(*first)));
  if (!second) std::abort();
  const auto third = tether::Preferences::Parse(Bytes(tether::Preferences::Serialize(*second)));
  if (!third || *third != *second) std::abort();
  return 0;
}
