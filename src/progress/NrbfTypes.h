#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

// The record kinds, type codes and decoded objects of a .NET binary serialisation stream ([MS-NRBF]).
namespace tether::nrbf {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
};

enum class BinaryArrayType : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

struct MemberType {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Boolean;  // only for Primitive and PrimitiveArray
};

// The layout of a class as declared once in the stream; later objects of the class refer to it by id.
struct ClassMetadata {
  std::string name;
  std::vector<std::string> memberNames;
  std::vector<MemberType> memberTypes;  // empty for the record kinds that carry no member types
};

struct MemberValue {
  enum class Kind : std::uint8_t { Null, Primitive, Reference };
  Kind kind = Kind::Null;
  PrimitiveType primitive = PrimitiveType::Boolean;
  std::uint64_t bits = 0;      // the raw little-endian value, zero-extended; 0 for Char and Decimal
  std::int32_t reference = 0;  // the object id for Kind::Reference
};

struct ClassObject {
  std::int32_t metadataId = 0;      // key of its layout in Stream::classes
  std::vector<MemberValue> values;  // one per member of the layout
};

// An array of primitives; only boolean contents are kept, since nothing else is needed yet.
struct PrimitiveArray {
  PrimitiveType type = PrimitiveType::Boolean;
  bool singleDimension = true;
  std::vector<bool> booleans;
};

// Strings and arrays of references: parsed to stay in step with the stream, contents not kept.
struct OtherObject {};

using Object = std::variant<ClassObject, PrimitiveArray, OtherObject>;

struct Stream {
  std::int32_t rootId = 0;
  std::map<std::int32_t, ClassMetadata> classes;
  std::map<std::int32_t, Object> objects;
};

}  // namespace tether::nrbf
