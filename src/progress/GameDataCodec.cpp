/*
 * Translates a GameData record to and from the .NET binary serialization stream, with one table of
 * fields driving both directions. Encoding writes the header, the library, the class description
 * and the member values in table order, then the arrays that the members refer to. Decoding lets
 * NrbfReader parse the whole stream first, then matches members to the table by name, so their
 * order in the input does not matter. A member of the wrong type makes the whole decode fail.
 */
#include "progress/GameDataCodec.h"

#include <array>
#include <bitset>
#include <string>
#include <utility>

#include "progress/NrbfReader.h"

namespace tether {

using namespace nrbf;

namespace {

// Object ids must be distinct within a stream: the record takes 1, its library 2, and the arrays
// count up from 3.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kFirstArrayId = 3;

// The record's members in declaration order, which is also their order in the stream.
enum class FieldKind { Boolean, Int32, Flags };

// One row of the field table. Only the getter and setter pair that matches `kind` is set, and the
// others stay null, so code must switch on `kind` before it calls through a pointer.
struct Field {
  std::string_view name;
  FieldKind kind;
  bool (GameData::*getBoolean)() const = nullptr;
  void (GameData::*setBoolean)(bool) = nullptr;
  std::int32_t (GameData::*getInt32)() const = nullptr;
  void (GameData::*setInt32)(std::int32_t) = nullptr;
  const GameData::Flags& (GameData::*getFlags)() const = nullptr;
  void (GameData::*setFlags)(GameData::Flags) = nullptr;
};

// These three builders fill the pair for their kind and, by their parameter types, refuse an
// accessor of another type at compile time.
constexpr Field Boolean(std::string_view name, bool (GameData::*get)() const, void (GameData::*set)(bool)) {
  return Field{name, FieldKind::Boolean, get, set};
}
constexpr Field Int32(std::string_view name, std::int32_t (GameData::*get)() const,
                      void (GameData::*set)(std::int32_t)) {
  return Field{name, FieldKind::Int32, nullptr, nullptr, get, set};
}
constexpr Field Flags(std::string_view name, const GameData::Flags& (GameData::*get)() const,
                      void (GameData::*set)(GameData::Flags)) {
  return Field{name, FieldKind::Flags, nullptr, nullptr, nullptr, nullptr, get, set};
}

// The encoder writes names, types and values in this order, and DecodeGameData uses a row's
// position as its bit in `seen`. Adding, renaming or moving a row therefore changes the written
// stream.
const std::array<Field, 16> kFields = {
    Boolean("isGameStartedFirstTime", &GameData::getIsGameStartedFirstTime,
            &GameData::setIsGameStartedFirstTime),
    Boolean("isMusicOn", &GameData::getIsMusicOn, &GameData::setIsMusicOn),
    Boolean("isshield", &GameData::getShield, &GameData::setShield),
    Boolean("isdisappear", &GameData::getDisappear, &GameData::setDisappear),
    Boolean("isjetpack", &GameData::getJetpack, &GameData::setJetpack),
    Boolean("isult", &GameData::getUlt, &GameData::setUlt),
    Boolean("doubleCoins", &GameData::getDoubleCoins, &GameData::setDoubleCoins),
    Int32("selectedPlayer", &GameData::getSelectedPlayer, &GameData::setSelectedPlayer),
    Int32("selectedWeapon", &GameData::getSelectedWeapon, &GameData::setSelectedWeapon),
    Int32("coins", &GameData::getCoins, &GameData::setCoins),
    Int32("highScore", &GameData::getHighScore, &GameData::setHighScore),
    Flags("players", &GameData::getPlayers, &GameData::setPlayers),
    Flags("levels", &GameData::getLevels, &GameData::setLevels),
    Flags("weapons", &GameData::getWeapons, &GameData::setWeapons),
    Flags("achievements", &GameData::getAchievements, &GameData::setAchievements),
    Flags("collectedItems", &GameData::getCollectedItems, &GameData::setCollectedItems),
};

// Appends to a growing byte array, low byte first for numbers; the counterpart of ByteCursor.
class ByteWriter {
 public:
  void U8(std::uint8_t value) { bytes.push_back(value); }
  // Going through the unsigned type keeps the shifts free of sign bits: -1 becomes four bytes of
  // 0xFF.
  void I32(std::int32_t value) {
    auto raw = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(raw >> (8 * i)));
  }
  void Record(RecordType type) { U8(static_cast<std::uint8_t>(type)); }
  // The length goes out in 7-bit groups, low group first, with the high bit marking that more
  // follow: 300 becomes 0xAC 0x02. The loop runs at least once, so an empty string still writes
  // its single zero length byte.
  void String(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    do {
      std::uint8_t group = length & 0x7Fu;
      length >>= 7;
      U8(length != 0 ? static_cast<std::uint8_t>(group | 0x80u) : group);
    } while (length != 0);
    bytes.insert(bytes.end(), text.begin(), text.end());
  }
  std::vector<std::uint8_t> bytes;
};

// Returns a pointer into kFields, which the decoder relies on to work out the row's index, or null
// for an unknown name.
const Field* FindField(std::string_view name) {
  for (const Field& field : kFields)
    if (field.name == name) return &field;
  return nullptr;
}

// The boolean array a member points at; false when the member is neither null nor such an array.
bool ResolveFlags(const Stream& stream, const MemberValue& value, GameData::Flags& flags) {
  // Null is a valid value and clears the flags, so it must not be mistaken for a failure.
  if (value.kind == MemberValue::Kind::Null) {
    flags.reset();
    return true;
  }
  if (value.kind != MemberValue::Kind::Reference) return false;
  // The encoder writes the arrays after the object that refers to them, so a reference can be
  // looked up only once the whole stream has been read.
  auto found = stream.objects.find(value.reference);
  if (found == stream.objects.end()) return false;
  const auto* array = std::get_if<PrimitiveArray>(&found->second);
  if (array == nullptr || array->type != PrimitiveType::Boolean || !array->singleDimension) return false;
  flags = array->booleans;
  return true;
}

// Checks the stream's type against the row's kind before storing, so a mismatch returns false and
// leaves `data` unchanged.
bool ApplyMember(const Stream& stream, const Field& field, const MemberValue& value, GameData& data) {
  bool primitive = value.kind == MemberValue::Kind::Primitive;
  switch (field.kind) {
    case FieldKind::Boolean:
      if (!primitive || value.primitive != PrimitiveType::Boolean) return false;
      (data.*field.setBoolean)(value.bits != 0);
      return true;
    case FieldKind::Int32:
      // The value sits in the low 32 bits and is reinterpreted as signed: 0xFFFFFFFF is stored as
      // -1.
      if (!primitive || value.primitive != PrimitiveType::Int32) return false;
      (data.*field.setInt32)(static_cast<std::int32_t>(static_cast<std::uint32_t>(value.bits)));
      return true;
    case FieldKind::Flags: {
      GameData::Flags flags;
      if (!ResolveFlags(stream, value, flags)) return false;
      (data.*field.setFlags)(std::move(flags));
      return true;
    }
  }
  return false;
}

}  // namespace

// Array ids are given out as the members are written and repeated in the same order when the
// arrays follow. Null arrays take no id: with `players` null and `levels` present, `levels` gets
// id 3.
std::vector<std::uint8_t> EncodeGameData(const GameData& data, std::string_view libraryName) {
  ByteWriter out;
  out.Record(RecordType::SerializedStreamHeader);
  out.I32(kRootId);
  out.I32(-1);  // header id
  out.I32(1);   // major version
  out.I32(0);   // minor version

  out.Record(RecordType::BinaryLibrary);
  out.I32(kLibraryId);
  out.String(libraryName);

  out.Record(RecordType::ClassWithMembersAndTypes);
  out.I32(kRootId);
  out.String("GameData");
  out.I32(static_cast<std::int32_t>(kFields.size()));
  for (const Field& field : kFields) out.String(field.name);
  // The format wants all names, then all type bytes, then the extra type information, hence three
  // loops over the table. Both kinds used here, a primitive and a primitive array, carry one
  // further byte naming the primitive type, so the third loop writes a byte for every row.
  for (const Field& field : kFields)
    out.U8(static_cast<std::uint8_t>(field.kind == FieldKind::Flags ? BinaryType::PrimitiveArray
                                                                    : BinaryType::Primitive));
  for (const Field& field : kFields)
    out.U8(static_cast<std::uint8_t>(field.kind == FieldKind::Int32 ? PrimitiveType::Int32
                                                                    : PrimitiveType::Boolean));
  out.I32(kLibraryId);

  // Holds pointers into `data`, which the getters return by reference; a getter returning a copy
  // would leave them dangling.
  std::vector<const std::vector<bool>*> arrays;
  for (const Field& field : kFields) {
    switch (field.kind) {
      case FieldKind::Boolean:
        out.U8((data.*field.getBoolean)() ? 1 : 0);
        break;
      case FieldKind::Int32:
        out.I32((data.*field.getInt32)());
        break;
      case FieldKind::Flags: {
        const GameData::Flags& flags = (data.*field.getFlags)();
        if (!flags) {
          out.Record(RecordType::ObjectNull);
          break;
        }
        out.Record(RecordType::MemberReference);
        out.I32(kFirstArrayId + static_cast<std::int32_t>(arrays.size()));
        arrays.push_back(&*flags);
        break;
      }
    }
  }

  // Index i must match the position used for the reference above, so that each id leads to its own
  // array.
  for (std::size_t i = 0; i < arrays.size(); ++i) {
    out.Record(RecordType::ArraySinglePrimitive);
    out.I32(kFirstArrayId + static_cast<std::int32_t>(i));
    out.I32(static_cast<std::int32_t>(arrays[i]->size()));
    out.U8(static_cast<std::uint8_t>(PrimitiveType::Boolean));
    for (bool flag : *arrays[i]) out.U8(flag ? 1 : 0);
  }
  out.Record(RecordType::MessageEnd);
  // `bytes` is a member, so a plain return would copy it.
  return std::move(out.bytes);
}

// Members missing from the stream keep their defaults and are listed in `missingMembers` when the
// caller passes it. On failure the function returns before touching that list, so the caller must
// look at the result first.
std::optional<GameData> DecodeGameData(std::span<const std::uint8_t> bytes, std::vector<std::string>* missingMembers) {
  std::optional<Stream> stream = NrbfReader::Read(bytes);
  if (!stream) return std::nullopt;
  auto root = stream->objects.find(stream->rootId);
  if (root == stream->objects.end()) return std::nullopt;
  const auto* object = std::get_if<ClassObject>(&root->second);
  if (object == nullptr) return std::nullopt;
  const ClassMetadata& metadata = stream->classes.at(object->metadataId);
  if (metadata.name != "GameData") return std::nullopt;

  GameData data;
  std::bitset<kFields.size()> seen;
  for (std::size_t i = 0; i < metadata.memberNames.size(); ++i) {
    const Field* field = FindField(metadata.memberNames[i]);
    if (field == nullptr) continue;  // a member this version of the record does not have
    auto index = static_cast<std::size_t>(field - kFields.data());
    // A name that appears twice is refused, as there is no telling which value should count.
    if (seen.test(index)) return std::nullopt;
    seen.set(index);
    if (!ApplyMember(*stream, *field, object->values[i], data)) return std::nullopt;
  }
  if (missingMembers) {
    missingMembers->clear();
    // The names come out in table order, whatever the order in the stream.
    for (std::size_t i = 0; i < kFields.size(); ++i) {
      if (!seen.test(i)) missingMembers->emplace_back(kFields[i].name);
    }
  }
  return data;
}

}  // namespace tether
