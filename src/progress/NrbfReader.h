#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "progress/ByteCursor.h"
#include "progress/NrbfTypes.h"

namespace tether {

// Reads one whole .NET binary serialisation stream into an object table, refusing anything malformed.
//
// The reader trusts nothing: every count is checked against the bytes left before it is used, nesting is
// bounded, and the number of member values kept is bounded by the stream size, so a small hostile file
// cannot make it allocate much more than its own size.
class NrbfReader {
 public:
  // The stream's objects, or nullopt when the bytes are not exactly one well-formed stream.
  static std::optional<nrbf::Stream> Read(std::span<const std::uint8_t> bytes);

 private:
  explicit NrbfReader(std::span<const std::uint8_t> bytes);

  bool ReadStream();
  // Reads the record body of an object-defining record and stores the object under its id.
  bool ReadObjectRecord(nrbf::RecordType type, int depth, std::int32_t& objectId);
  bool ReadClassRecord(nrbf::RecordType type, int depth, std::int32_t& objectId);
  bool ReadClassInfo(std::int32_t& objectId, nrbf::ClassMetadata& metadata);
  bool ReadMemberTypes(nrbf::ClassMetadata& metadata);
  bool ReadMemberType(nrbf::MemberType& memberType);
  bool ReadClassValues(std::int32_t objectId, std::int32_t metadataId, int depth);
  // Reads a record standing where a value belongs; `nullRun` gets how many values it makes null (0 if none).
  bool ReadValueRecord(nrbf::MemberValue& value, std::uint32_t& nullRun, int depth);
  bool ReadPrimitive(nrbf::PrimitiveType type, nrbf::MemberValue& value);
  bool ReadPrimitiveElements(nrbf::PrimitiveType type, std::uint32_t count, nrbf::PrimitiveArray& array);
  bool ReadReferenceElements(std::uint32_t count, int depth);
  bool ReadArraySinglePrimitive(std::int32_t& objectId);
  bool ReadBinaryArray(int depth, std::int32_t& objectId);
  bool AddObject(std::int32_t objectId, nrbf::Object object);
  bool SpendValues(std::size_t count);

  ByteCursor cursor;
  nrbf::Stream stream;
  std::size_t valueBudget;  // member values that may still be kept
};

}  // namespace tether
