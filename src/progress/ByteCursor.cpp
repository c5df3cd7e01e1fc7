/*
 * Walks a byte span with one forward-moving position; the string reads are built on the length
 * read and the length read on single bytes. A failed fixed-size read or skip moves nothing, but a
 * failed length or string read may already have consumed its prefix bytes, so a caller cannot
 * simply retry from there.
 */
#include "progress/ByteCursor.h"

namespace tether {

ByteCursor::ByteCursor(std::span<const std::uint8_t> bytes) : bytes(bytes) {}

bool ByteCursor::ReadU8(std::uint8_t& value) {
  if (Remaining() < 1) return false;
  value = bytes[position++];
  return true;
}

bool ByteCursor::ReadI32(std::int32_t& value) {
  std::uint64_t raw = 0;
  if (!ReadLittleEndian(4, raw)) return false;
  value = static_cast<std::int32_t>(static_cast<std::uint32_t>(raw));
  return true;
}

bool ByteCursor::ReadLittleEndian(std::size_t size, std::uint64_t& value) {
  if (size == 0 || size > 8 || Remaining() < size) return false;
  value = 0;
  for (std::size_t i = 0; i < size; ++i) value |= std::uint64_t{bytes[position + i]} << (8 * i);
  position += size;
  return true;
}

bool ByteCursor::Skip(std::size_t count) {
  if (Remaining() < count) return false;
  position += count;
  return true;
}

// Bytes 0xAC 0x02 give 44 | (2 << 7) = 300; a clear high bit ends the length.
bool ByteCursor::ReadLength(std::uint32_t& length) {
  length = 0;
  for (int group = 0; group < 5; ++group) {
    std::uint8_t byte = 0;
    if (!ReadU8(byte)) return false;
    // The fifth group starts at bit 28, leaving three bits below the sign bit.
    if (group == 4 && byte > 0x07) return false;  // would not fit a non-negative 32-bit length
    length |= std::uint32_t{byte & 0x7Fu} << (7 * group);
    if ((byte & 0x80u) == 0) return true;
  }
  return false;
}

bool ByteCursor::ReadString(std::string& value) {
  std::uint32_t length = 0;
  if (!ReadLength(length) || Remaining() < length) return false;
  value.assign(reinterpret_cast<const char*>(bytes.data() + position), length);
  position += length;
  return true;
}

bool ByteCursor::SkipString() {
  std::uint32_t length = 0;
  return ReadLength(length) && Skip(length);
}

}  // namespace tether
