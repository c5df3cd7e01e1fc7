#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tether {

// A bounds-checked little-endian reader over untrusted bytes; every read fails instead of running past the
// end.
class ByteCursor {
 public:
  explicit ByteCursor(std::span<const std::uint8_t> bytes);

  std::size_t Remaining() const { return bytes.size() - position; }
  std::size_t Position() const { return position; }
  bool AtEnd() const { return position == bytes.size(); }

  bool ReadU8(std::uint8_t& value);
  bool ReadI32(std::int32_t& value);
  // Reads `size` (1 to 8) bytes as an unsigned little-endian number.
  bool ReadLittleEndian(std::size_t size, std::uint64_t& value);
  bool Skip(std::size_t count);
  // A byte length in 7-bit groups, low group first, 1 to 5 bytes; refuses lengths above INT32_MAX.
  bool ReadLength(std::uint32_t& length);
  // A length-prefixed UTF-8 string; the length is checked against the bytes left before anything is
  // allocated.
  bool ReadString(std::string& value);
  bool SkipString();

 private:
  std::span<const std::uint8_t> bytes;
  std::size_t position = 0;
};

}  // namespace tether
