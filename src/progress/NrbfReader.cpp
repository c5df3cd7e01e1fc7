/*
 * Parses a byte span in a single forward pass, with no way back, so each record must be consumed
 * to its exact end even when its contents are dropped. ReadStream takes the top-level records and
 * ReadObjectRecord sends each to its class, string or array reader. Values inside classes and
 * reference arrays come through ReadValueRecord, which calls ReadObjectRecord again for nested
 * objects. Class layouts and finished objects gather in the shared stream tables under their ids.
 * Any false return ends the whole read.
 */
#include "progress/NrbfReader.h"

#include <limits>
#include <string>
#include <utility>

namespace tether {

using namespace nrbf;

namespace {

// Limits the recursion, and with it the call stack: depth 64 is still read, depth 65 fails.
constexpr int kMaxDepth = 64;
constexpr std::int32_t kMaxRank = 32;

// Code 4 has no PrimitiveType enumerator. Callers check here before they cast, so FixedSize and
// ReadPrimitive get known types from the stream.
bool IsPrimitiveType(std::uint8_t code) { return code >= 1 && code <= 16 && code != 4; }

// Fixed size in bytes, or 0 for the variable-size Char and Decimal.
std::size_t FixedSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
      return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    case PrimitiveType::Double:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      return 8;
    case PrimitiveType::Char:
    case PrimitiveType::Decimal:
      return 0;
  }
  return 0;
}

// How many bytes follow this first byte of a UTF-8 character, or -1 if it cannot start one.
int Utf8TrailingBytes(std::uint8_t lead) {
  // For example, a lead byte of 0xE2 gives 2, a three-byte character. 0x80 to 0xBF are
  // continuation bytes and cannot come first.
  if (lead < 0x80) return 0;
  if (lead < 0xC0) return -1;
  if (lead < 0xE0) return 1;
  if (lead < 0xF0) return 2;
  if (lead < 0xF8) return 3;
  return -1;
}

// Guards the default branches that follow it: ReadObjectRecord hands whatever it does not name to
// ReadClassRecord, so a null, reference or unknown code must be stopped here.
bool IsObjectRecord(RecordType type) {
  switch (type) {
    case RecordType::ClassWithId:
    case RecordType::SystemClassWithMembers:
    case RecordType::ClassWithMembers:
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes:
    case RecordType::BinaryObjectString:
    case RecordType::BinaryArray:
    case RecordType::ArraySinglePrimitive:
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The tables are handed over only after the whole stream has been read; a failure part way drops
// everything gathered so far.
std::optional<Stream> NrbfReader::Read(std::span<const std::uint8_t> bytes) {
  NrbfReader reader(bytes);
  if (!reader.ReadStream()) return std::nullopt;
  return std::move(reader.stream);
}

// A 5,000-byte input may keep 9,096 member values. The limit is needed because a null run is tiny:
// a 9-byte ClassWithId record followed by a 5-byte run can fill a thousand members of a layout
// declared earlier.
NrbfReader::NrbfReader(std::span<const std::uint8_t> bytes)
    : cursor(bytes), valueBudget(bytes.size() + 4096) {}

bool NrbfReader::ReadStream() {
  std::uint8_t type = 0;
  std::int32_t headerId = 0, major = 0, minor = 0;
  if (!cursor.ReadU8(type) || type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
    return false;
  if (!cursor.ReadI32(stream.rootId) || !cursor.ReadI32(headerId) || !cursor.ReadI32(major) ||
      !cursor.ReadI32(minor) || major != 1 || minor != 0)
    return false;
  for (;;) {
    if (!cursor.ReadU8(type)) return false;  // a stream must close with MessageEnd
    auto record = static_cast<RecordType>(type);
    // Bytes left over after the end record make the whole read fail.
    if (record == RecordType::MessageEnd) return cursor.AtEnd();  // the file holds nothing after the stream
    if (record == RecordType::BinaryLibrary) {
      std::int32_t libraryId = 0;
      if (!cursor.ReadI32(libraryId) || !cursor.SkipString()) return false;
      continue;
    }
    std::int32_t objectId = 0;
    // The id is not needed at this level, since the object is already in the table.
    if (!IsObjectRecord(record) || !ReadObjectRecord(record, 0, objectId)) return false;
  }
}

bool NrbfReader::ReadObjectRecord(RecordType type, int depth, std::int32_t& objectId) {
  // Depth grows by one each time ReadClassValues or ReadReferenceElements asks for a value, so a
  // chain of objects nested inside each other ends here.
  if (depth > kMaxDepth) return false;
  switch (type) {
    case RecordType::BinaryObjectString:
      return cursor.ReadI32(objectId) && cursor.SkipString() && AddObject(objectId, OtherObject{});
    case RecordType::ArraySinglePrimitive:
      return ReadArraySinglePrimitive(objectId);
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString: {
      std::int32_t length = 0;
      // The array claims its id before its elements are read, so a nested object that repeats the
      // id fails.
      return cursor.ReadI32(objectId) && cursor.ReadI32(length) && length >= 0 &&
             AddObject(objectId, OtherObject{}) &&
             ReadReferenceElements(static_cast<std::uint32_t>(length), depth);
    }
    case RecordType::BinaryArray:
      return ReadBinaryArray(depth, objectId);
    default:
      return ReadClassRecord(type, depth, objectId);
  }
}

bool NrbfReader::ReadClassRecord(RecordType type, int depth, std::int32_t& objectId) {
  // This kind carries no layout of its own, just the id of an object whose record declared one.
  if (type == RecordType::ClassWithId) {
    std::int32_t metadataId = 0;
    if (!cursor.ReadI32(objectId) || !cursor.ReadI32(metadataId)) return false;
    if (!stream.classes.contains(metadataId)) return false;  // the layout must come first
    return ReadClassValues(objectId, metadataId, depth);
  }
  ClassMetadata metadata;
  if (!ReadClassInfo(objectId, metadata)) return false;
  bool typed =
      type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
  // Follows the stream's order: names, then types, then the library id. Reading them in another
  // order would misplace every later byte.
  if (typed && !ReadMemberTypes(metadata)) return false;
  bool hasLibrary = type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes;
  std::int32_t libraryId = 0;  // libraries may be declared after their first use, so it is not looked up
  if (hasLibrary && !cursor.ReadI32(libraryId)) return false;
  // The layout is stored before the values are read, so a member nested in this object can already
  // refer to it through ClassWithId. A second layout under the same id is refused.
  if (!stream.classes.emplace(objectId, std::move(metadata)).second) return false;
  return ReadClassValues(objectId, objectId, depth);
}

bool NrbfReader::ReadClassInfo(std::int32_t& objectId, ClassMetadata& metadata) {
  std::int32_t memberCount = 0;
  if (!cursor.ReadI32(objectId) || !cursor.ReadString(metadata.name) || !cursor.ReadI32(memberCount))
    return false;
  // Every member name takes at least its length byte.
  if (memberCount < 0 || static_cast<std::size_t>(memberCount) > cursor.Remaining()) return false;
  // Names are added as they are read, so memory grows only with bytes actually present.
  for (std::int32_t i = 0; i < memberCount; ++i) {
    std::string name;
    if (!cursor.ReadString(name)) return false;
    metadata.memberNames.push_back(std::move(name));
  }
  return true;
}

bool NrbfReader::ReadMemberTypes(ClassMetadata& metadata) {
  // Each type code takes one byte, so this check keeps the resize within the bytes present.
  std::size_t count = metadata.memberNames.size();
  if (count > cursor.Remaining()) return false;
  metadata.memberTypes.resize(count);
  for (auto& memberType : metadata.memberTypes) {
    std::uint8_t code = 0;
    if (!cursor.ReadU8(code) || code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) return false;
    memberType.binaryType = static_cast<BinaryType>(code);
  }
  // A second pass is needed because all the codes come first and their extra data after them. For
  // an Int32, a String and a Boolean member the bytes are 0 1 0, then 8 1.
  for (auto& memberType : metadata.memberTypes)
    if (!ReadMemberType(memberType)) return false;
  return true;
}

// Reads the additional type information that follows the binary type codes.
bool NrbfReader::ReadMemberType(MemberType& memberType) {
  switch (memberType.binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: {
      std::uint8_t code = 0;
      if (!cursor.ReadU8(code) || !IsPrimitiveType(code)) return false;
      memberType.primitive = static_cast<PrimitiveType>(code);
      return true;
    }
    case BinaryType::SystemClass:
      return cursor.SkipString();
    case BinaryType::Class: {
      std::int32_t libraryId = 0;
      return cursor.SkipString() && cursor.ReadI32(libraryId);
    }
    // The String, Object, ObjectArray and StringArray types have no extra data, so nothing is
    // consumed.
    default:
      return true;
  }
}

bool NrbfReader::ReadClassValues(std::int32_t objectId, std::int32_t metadataId, int depth) {
  // The layout stays valid while values are read: map nodes do not move when other classes are added.
  const ClassMetadata& metadata = stream.classes.at(metadataId);
  std::size_t count = metadata.memberNames.size();
  // Paid before the resize below, so the budget limits the allocation itself.
  if (!SpendValues(count)) return false;
  ClassObject object;
  object.metadataId = metadataId;
  object.values.resize(count);
  std::uint32_t nullsLeft = 0;
  for (std::size_t i = 0; i < count; ++i) {
    MemberValue& value = object.values[i];
    // Skipped members keep the Null kind they were created with. With five members, a run of 3
    // read at index 1 leaves 2, so indexes 2 and 3 are skipped and index 4 is read next.
    if (nullsLeft > 0) {
      --nullsLeft;
      continue;
    }
    // A member declared primitive has its bare value in the stream, without a record code in
    // front. Layouts without types take the record path for every member.
    bool primitive =
        !metadata.memberTypes.empty() && metadata.memberTypes[i].binaryType == BinaryType::Primitive;
    if (primitive) {
      if (!ReadPrimitive(metadata.memberTypes[i].primitive, value)) return false;
      continue;
    }
    std::uint32_t nullRun = 0;
    if (!ReadValueRecord(value, nullRun, depth + 1)) return false;
    if (nullRun > 0) nullsLeft = nullRun - 1;
  }
  if (nullsLeft > 0) return false;  // a run of nulls reaching past the last member
  // The object enters the table after its members, so nested objects are stored before the one
  // that holds them.
  return AddObject(objectId, std::move(object));
}

bool NrbfReader::ReadValueRecord(MemberValue& value, std::uint32_t& nullRun, int depth) {
  nullRun = 0;
  value = MemberValue{};
  // Loops only to step over library records; every other record returns.
  for (;;) {
    std::uint8_t code = 0;
    if (!cursor.ReadU8(code)) return false;
    auto type = static_cast<RecordType>(code);
    switch (type) {
      case RecordType::BinaryLibrary: {  // may precede the record that first uses it
        std::int32_t libraryId = 0;
        if (!cursor.ReadI32(libraryId) || !cursor.SkipString()) return false;
        continue;
      }
      case RecordType::MemberReference:
        value.kind = MemberValue::Kind::Reference;
        return cursor.ReadI32(value.reference);
      // A single null counts as a run of one, because 0 tells the callers that a real value was
      // read.
      case RecordType::ObjectNull:
        nullRun = 1;
        return true;
      case RecordType::ObjectNullMultiple256: {
        std::uint8_t count = 0;
        // A run of zero would look like a value to the callers, so it is refused.
        if (!cursor.ReadU8(count) || count == 0) return false;
        nullRun = count;
        return true;
      }
      case RecordType::ObjectNullMultiple: {
        std::int32_t count = 0;
        if (!cursor.ReadI32(count) || count <= 0) return false;
        nullRun = static_cast<std::uint32_t>(count);
        return true;
      }
      case RecordType::MemberPrimitiveTyped: {
        std::uint8_t primitive = 0;
        if (!cursor.ReadU8(primitive) || !IsPrimitiveType(primitive)) return false;
        return ReadPrimitive(static_cast<PrimitiveType>(primitive), value);
      }
      default: {
        if (!IsObjectRecord(type)) return false;
        value.kind = MemberValue::Kind::Reference;
        // A nested object goes into the object table, and the member keeps just its id, the same
        // form a MemberReference gives.
        return ReadObjectRecord(type, depth, value.reference);
      }
    }
  }
}

bool NrbfReader::ReadPrimitive(PrimitiveType type, MemberValue& value) {
  value.kind = MemberValue::Kind::Primitive;
  value.primitive = type;
  // Clears what an earlier element left, as ReadPrimitiveElements passes the same value each time.
  value.bits = 0;
  if (type == PrimitiveType::Decimal) return cursor.SkipString();  // written as its decimal text
  if (type == PrimitiveType::Char) {                               // one UTF-8 encoded character
    std::uint8_t lead = 0;
    if (!cursor.ReadU8(lead)) return false;
    int more = Utf8TrailingBytes(lead);
    return more >= 0 && cursor.Skip(static_cast<std::size_t>(more));
  }
  // Char and Decimal have returned by now, so the size is 1, 2, 4 or 8.
  return cursor.ReadLittleEndian(FixedSize(type), value.bits);
}

bool NrbfReader::ReadPrimitiveElements(PrimitiveType type, std::uint32_t count, PrimitiveArray& array) {
  array.type = type;
  std::size_t fixed = FixedSize(type);
  std::size_t minimum = fixed == 0 ? 1 : fixed;
  // Dividing avoids the overflow that multiplying count by the size could cause. Ten Doubles with
  // 79 bytes left fail, since 79 / 8 is 9. Char and Decimal count as at least one byte each.
  if (count > cursor.Remaining() / minimum) return false;
  bool keep = type == PrimitiveType::Boolean;
  if (keep) array.booleans.reserve(count);
  MemberValue element;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Elements of other types are read too, to move the cursor past them.
    if (!ReadPrimitive(type, element)) return false;
    if (keep) array.booleans.push_back(element.bits != 0);
  }
  return true;
}

bool NrbfReader::ReadReferenceElements(std::uint32_t count, int depth) {
  // Nothing is kept per element, and each record read takes at least one byte or covers a run of nulls,
  // so a large count costs no memory and at most one loop turn per byte.
  std::uint32_t done = 0;
  while (done < count) {
    MemberValue element;
    std::uint32_t nullRun = 0;
    if (!ReadValueRecord(element, nullRun, depth + 1)) return false;
    // With 10 elements and 8 done, a run of 3 is refused. As done stays below count here, the
    // subtraction cannot wrap.
    if (nullRun > count - done) return false;
    done += nullRun > 0 ? nullRun : 1;
  }
  return true;
}

bool NrbfReader::ReadArraySinglePrimitive(std::int32_t& objectId) {
  std::int32_t length = 0;
  std::uint8_t code = 0;
  if (!cursor.ReadI32(objectId) || !cursor.ReadI32(length) || length < 0) return false;
  if (!cursor.ReadU8(code) || !IsPrimitiveType(code)) return false;
  PrimitiveArray array;
  // The array keeps its default singleDimension of true, as this record kind has no rank.
  if (!ReadPrimitiveElements(static_cast<PrimitiveType>(code), static_cast<std::uint32_t>(length), array))
    return false;
  return AddObject(objectId, std::move(array));
}

bool NrbfReader::ReadBinaryArray(int depth, std::int32_t& objectId) {
  std::uint8_t shapeCode = 0;
  std::int32_t rank = 0;
  if (!cursor.ReadI32(objectId) || !cursor.ReadU8(shapeCode) || !cursor.ReadI32(rank)) return false;
  if (shapeCode > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset) || rank < 1 ||
      rank > kMaxRank)
    return false;
  auto shape = static_cast<BinaryArrayType>(shapeCode);
  std::uint64_t total = 1;
  for (std::int32_t i = 0; i < rank; ++i) {
    std::int32_t length = 0;
    if (!cursor.ReadI32(length) || length < 0) return false;
    total *= static_cast<std::uint64_t>(length);
    // Checked after each factor: both operands stay below 2^31, so the 64-bit product cannot
    // overflow. Lengths 3 and 4 give 12 elements, and a zero length gives an empty array.
    if (total > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
  }
  bool offset = shape == BinaryArrayType::SingleOffset || shape == BinaryArrayType::JaggedOffset ||
                shape == BinaryArrayType::RectangularOffset;
  // One 32-bit bound per dimension, present only in the offset shapes.
  if (offset && !cursor.Skip(4 * static_cast<std::size_t>(rank))) return false;  // lower bounds
  MemberType elementType;
  std::uint8_t typeCode = 0;
  if (!cursor.ReadU8(typeCode) || typeCode > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
    return false;
  elementType.binaryType = static_cast<BinaryType>(typeCode);
  if (!ReadMemberType(elementType)) return false;
  auto count = static_cast<std::uint32_t>(total);
  // Arrays of strings, objects or other arrays hold records rather than bare values, so they are
  // read through for their nested objects and kept as a plain marker.
  if (elementType.binaryType != BinaryType::Primitive) {
    return AddObject(objectId, OtherObject{}) && ReadReferenceElements(count, depth);
  }
  PrimitiveArray array;
  // A jagged array of rank 1 does not count as single.
  array.singleDimension =
      rank == 1 && (shape == BinaryArrayType::Single || shape == BinaryArrayType::SingleOffset);
  if (!ReadPrimitiveElements(elementType.primitive, count, array)) return false;
  return AddObject(objectId, std::move(array));
}

bool NrbfReader::AddObject(std::int32_t objectId, Object object) {
  // emplace leaves an existing entry alone and reports false, so a repeated object id fails the
  // read.
  return stream.objects.emplace(objectId, std::move(object)).second;
}

bool NrbfReader::SpendValues(std::size_t count) {
  // Compared before subtracting, since the unsigned budget would otherwise wrap to a huge value.
  if (count > valueBudget) return false;
  valueBudget -= count;
  return true;
}

}  // namespace tether
