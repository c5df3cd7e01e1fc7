/*
 * Builds raw .NET binary-format streams for tests byte by byte, with no checks, so malformed or
 * unusual records come out just as asked. The free functions prepare class members as separate
 * type and value bytes, because a class record stores these in different places. The builder's
 * calls append to one shared byte vector and return the builder, so the order of a chain is the
 * order of the stream. A usual stream starts with the header, then the library and class records,
 * then the arrays they refer to, and closes with the end record. The finished stream is read
 * straight from the public vector.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tether {

// One member of a class record: its name, binary type code, additional type bytes and value bytes.
struct NrbfTestMember {
  std::string name;
  std::uint8_t binaryType = 0;
  std::vector<std::uint8_t> typeInfo;
  std::vector<std::uint8_t> value;
};

// Emits the lowest byte first and keeps only the lowest size bytes: 0x0102 with size 4 gives 02 01
// 00 00. Size must be at most 8, since a shift by 64 or more is undefined.
inline std::vector<std::uint8_t> LittleEndian(std::uint64_t value, int size) {
  std::vector<std::uint8_t> out;
  for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  return out;
}
inline NrbfTestMember BoolMember(std::string name, bool value) {
  return {std::move(name), 0, {1}, {static_cast<std::uint8_t>(value ? 1 : 0)}};
}
// Goes through uint32 first, so a negative value is not sign-extended to 64 bits; -1 becomes four
// FF bytes.
inline NrbfTestMember IntMember(std::string name, std::int32_t value) {
  return {std::move(name), 0, {8}, LittleEndian(static_cast<std::uint32_t>(value), 4)};
}
// The member holds only a reference record, the byte 9 and the id. The array itself must be added
// as its own record with the same id, for example through BoolArray.
inline NrbfTestMember ArrayMember(std::string name, std::int32_t id) {
  auto value = LittleEndian(static_cast<std::uint32_t>(id), 4);
  value.insert(value.begin(), 9);
  return {std::move(name), 7, {1}, value};
}
// Has the same declared type as ArrayMember, but its value is a null record, which carries no id
// and needs no array record.
inline NrbfTestMember NullArrayMember(std::string name) { return {std::move(name), 7, {1}, {10}}; }

// Test-side writer of raw stream bytes, so that tests can build streams the game's own writer never makes.
class NrbfTestBuilder {
 public:
  NrbfTestBuilder& U8(std::uint8_t value) {
    bytes.push_back(value);
    return *this;
  }
  NrbfTestBuilder& Raw(std::initializer_list<std::uint8_t> values) {
    bytes.insert(bytes.end(), values);
    return *this;
  }
  NrbfTestBuilder& I32(std::int32_t value) {
    auto raw = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(raw >> (8 * i)));
    return *this;
  }
  // The length prefix goes out in groups of seven bits, lowest first, and the high bit marks that
  // another group follows. A length of 200 becomes C8 01. The do-while still writes one zero byte
  // for an empty string.
  NrbfTestBuilder& Str(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    do {
      std::uint8_t group = length & 0x7F;
      length >>= 7;
      bytes.push_back(length ? static_cast<std::uint8_t>(group | 0x80) : group);
    } while (length);
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
  NrbfTestBuilder& Header(std::int32_t rootId = 1, std::int32_t major = 1) {
    return U8(0).I32(rootId).I32(-1).I32(major).I32(0);
  }
  NrbfTestBuilder& Library(std::int32_t id, std::string_view name) { return U8(12).I32(id).Str(name); }
  NrbfTestBuilder& Reference(std::int32_t id) { return U8(9).I32(id); }
  NrbfTestBuilder& Null() { return U8(10); }
  NrbfTestBuilder& BoolArray(std::int32_t id, const std::vector<bool>& flags) {
    U8(15).I32(id).I32(static_cast<std::int32_t>(flags.size())).U8(1);
    for (bool flag : flags) U8(flag ? 1 : 0);
    return *this;
  }
  NrbfTestBuilder& End() { return U8(11); }
  NrbfTestBuilder& Append(const std::vector<std::uint8_t>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
  }
  // A class record of kind 2 to 5; the kinds without member types skip the type bytes, and the kinds
  // without a library skip the library id.
  NrbfTestBuilder& Class(std::uint8_t recordType, std::int32_t id, std::string_view name,
                         const std::vector<NrbfTestMember>& members, std::int32_t libraryId = 2) {
    U8(recordType).I32(id).Str(name).I32(static_cast<std::int32_t>(members.size()));
    for (const auto& member : members) Str(member.name);
    if (recordType == 4 || recordType == 5) {
      // The type codes of the members all come before the first additional type byte, so the two
      // loops cannot be merged into one.
      for (const auto& member : members) U8(member.binaryType);
      for (const auto& member : members) Append(member.typeInfo);
    }
    if (recordType == 3 || recordType == 5) I32(libraryId);
    // Values carry no names of their own; they follow the order in which the names were written
    // above.
    for (const auto& member : members) Append(member.value);
    return *this;
  }

  std::vector<std::uint8_t> bytes;
};

}  // namespace tether
