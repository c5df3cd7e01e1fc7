// Feeds arbitrary bytes to the save-file reader: it must never crash or read out of bounds, and whatever it
// accepts must survive a write and a second read unchanged.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "progress/GameDataCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto decoded = tether::DecodeGameData(std::span<const std::uint8_t>(data, size));
  if (!decoded) return 0;
  auto again = tether::DecodeGameData(tether::EncodeGameData(*decoded));
  if (!again || !(*again == *decoded)) std::abort();
  return 0;
}
