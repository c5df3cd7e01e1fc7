/*
 * Checks that DecodeGameData returns no record for streams that are damaged, inconsistent or hold
 * something other than a GameData root. Refusals lists named builders, which one test runs in
 * turn, and a second test cuts valid files at every length. An entry should break one rule and be
 * sound otherwise, or it could be refused for another reason and prove nothing about its own rule.
 * The accepted counterparts of several entries are in TolerantCases, and the two lists together
 * mark where the reader draws the line.
 */
#include <gtest/gtest.h>

#include "unit/progress/GameDataTestStreams.h"
#include "progress/GameDataCodec.h"

namespace tether {
namespace {

using namespace test_streams;

struct Refusal {
  const char* name;
  std::function<std::vector<std::uint8_t>()> build;
};

// Swaps one member of an otherwise standard stream. The index must be below the size of
// StandardMembers(), as it is not checked.
std::vector<std::uint8_t> WithMember(std::size_t index, NrbfTestMember member) {
  auto members = StandardMembers();
  members[index] = std::move(member);
  return Stream(members);
}

std::vector<Refusal> Refusals() {
  // Entries that use this lambda capture it by copy, because they are called after this function
  // has returned.
  auto valid = [] { return Stream(StandardMembers()); };
  return {
      {"nothing at all", [] { return std::vector<std::uint8_t>{}; }},
      {"bytes after the end record",
       [=] {
         auto bytes = valid();
         bytes.push_back(0);
         return bytes;
       }},
      {"another root class",
       [] {
         NrbfTestBuilder out;
         // The class has the right members, so only its name can cause the refusal.
         out.Header().Library(2, "Game").Class(kClassWithMembersAndTypes, 1, "SaveData", StandardMembers());
         return StandardArrays(out).End().bytes;
       }},
      {"root class in a namespace",
       [] {
         NrbfTestBuilder out;
         out.Header().Library(2, "Game").Class(kClassWithMembersAndTypes, 1, "Game.GameData",
                                               StandardMembers());
         return StandardArrays(out).End().bytes;
       }},
      {"root id of no object",
       [] {
         NrbfTestBuilder out;
         // The header names object 2 as the root, but 2 is used here only as a library id, which
         // does not count as an object.
         out.Header(2).Library(2, "Game").Class(kClassWithMembersAndTypes, 1, "GameData", StandardMembers());
         return StandardArrays(out).End().bytes;
       }},
      {"root is an array",
       [] {
         NrbfTestBuilder out;
         out.Header(3).Library(2, "Game").Class(kClassWithMembersAndTypes, 1, "GameData", StandardMembers());
         return StandardArrays(out).End().bytes;
       }},
      {"unknown format version",
       [=] {
         auto bytes = valid();
         // Byte 9 is the low byte of the major version: it follows one record type byte and two
         // 4-byte ids.
         bytes[9] = 2;
         return bytes;
       }},
      {"member count far beyond the bytes",
       [] {
         // The class claims 2147483647 members but gives one name, so the count cannot be trusted
         // as a size to reserve.
         return Around(
             [](NrbfTestBuilder& out) { out.U8(5).I32(50).Str("Big").I32(0x7FFFFFFF).Str("coins"); });
       }},
      {"string length far beyond the bytes",
       [] {
         return Around([](NrbfTestBuilder& out) {
           // The five length bytes decode to 0x7FFFFFFF, the largest length allowed, while a
           // single character follows.
           out.U8(12).I32(7).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'x'});
         });
       }},
      {"string length of six bytes",
       [] {
         return Around([](NrbfTestBuilder& out) {
           // The groups add up to 1 and one character follows, so the text would fit. What is
           // wrong is the sixth length byte, where five are enough for 31 bits.
           out.U8(12).I32(7).Raw({0x81, 0x80, 0x80, 0x80, 0x80, 0x00, 'x'});
         });
       }},
      {"string length above 31 bits",
       [] {
         // The fifth byte adds 8 << 28 = 2^31, one more than the largest signed 32-bit value.
         return Around([](NrbfTestBuilder& out) { out.U8(12).I32(7).Raw({0x80, 0x80, 0x80, 0x80, 0x08}); });
       }},
      {"array length far beyond the bytes",
       [] {
         return Around([](NrbfTestBuilder& out) { out.U8(15).I32(50).I32(0x7FFFFFFF).U8(1).Raw({1, 0}); });
       }},
      {"negative array length",
       [] { return Around([](NrbfTestBuilder& out) { out.U8(15).I32(50).I32(-1).U8(1); }); }},
      {"BinaryArray whose lengths multiply past 31 bits",
       [] {
         return Around([](NrbfTestBuilder& out) {  // 2^33 object elements, all null: only the count is wrong
           // In 32 bits, 0x10000 * 0x10000 * 2 wraps round to 0, which would look like an empty
           // array. The product has to be checked in a wider type or at each step.
           out.U8(7).I32(50).U8(2).I32(3).I32(0x10000).I32(0x10000).I32(2).U8(2).U8(14).I32(0x7FFFFFFF);
         });
       }},
      {"object array whose null run passes its end",
       [] { return Around([](NrbfTestBuilder& out) { out.U8(16).I32(50).I32(2).U8(13).U8(3); }); }},
      {"null run passing the last member",
       [] {
         // The run of two nulls starts at the last member, so one null is left over. The same run
         // is accepted when it starts one member earlier.
         return WithMember(15, {"collectedItems", 7, {1}, {13, 2}});
       }},
      {"array member referring to no object", [] { return WithMember(12, ArrayMember("levels", 99)); }},
      {"array member referring to integers",
       [] {
         auto members = StandardMembers();
         members[15] = ArrayMember("collectedItems", 7);
         NrbfTestBuilder out;
         out.Header().Library(2, "Game").Class(kClassWithMembersAndTypes, 1, "GameData", members);
         // The reference is resolved to an array of type 8, Int32. The mismatch shows only when
         // the object itself is looked at, since the class record comes before it.
         return StandardArrays(out).U8(15).I32(7).I32(1).U8(8).I32(5).End().bytes;
       }},
      {"array member holding two dimensions",
       [] {
         NrbfTestBuilder levels;
         levels.U8(7).I32(31).U8(2).I32(2).I32(1).I32(1).U8(0).U8(1).Raw({1, 0});
         return WithMember(12, Replace(ArrayMember("levels", 31), levels.bytes));
       }},
      {"flag stored as an integer",
       [] {
         // The stream is well formed and 1 could pass for true, but a known member must have
         // exactly its own type.
         return WithMember(2, {"isshield", 0, {8}, {1, 0, 0, 0}});
       }},
      {"integer stored as a long",
       [] {
         // 1234 would fit into 32 bits, yet the value is not narrowed: the stored type decides,
         // not the number.
         return WithMember(9, {"coins", 0, {9}, LittleEndian(1234, 8)});
       }},
      {"same member twice", [] { return WithMember(0, IntMember("coins", 1)); }},
      {"primitive type Null in a member type",
       [] {
         // An extra member is accepted by itself, as is a missing one, so the cause here is type
         // 17, which describes no value that a member could hold.
         return WithMember(0, {"extra", 0, {17}, {}});
       }},
      {"two objects with one id",
       [] {
         NrbfTestBuilder out;
         out.Header().Library(2, "Game").Class(kClassWithMembersAndTypes, 1, "GameData", StandardMembers());
         // The extra array takes id 5 a second time, so a reference to 5 would have two possible
         // targets.
         return StandardArrays(out).BoolArray(5, {true}).End().bytes;
       }},
      {"ClassWithId before its class",
       [] {
         NrbfTestBuilder out;
         // Object 1 borrows the layout of object 9, which comes only later. Unlike a late library
         // this cannot be put off, because without the layout the size of the values that follow
         // is unknown.
         out.Header().Library(2, "Game").U8(1).I32(1).I32(9);
         for (const auto& member : StandardMembers()) out.Append(member.value);
         StandardArrays(out).Class(kClassWithMembersAndTypes, 9, "GameData", StandardMembers());
         return out.End().bytes;
       }},
      {"method call record", [] { return Around([](NrbfTestBuilder& out) { out.U8(21).I32(0); }); }},
      {"unknown record type", [] { return Around([](NrbfTestBuilder& out) { out.U8(0x30); }); }},
      {"second header", [] { return Around([](NrbfTestBuilder& out) { out.Header(); }); }},
      {"a bare reference between records",
       [] { return Around([](NrbfTestBuilder& out) { out.Reference(3); }); }},
      {"inline classes nested ten thousand deep",
       [] {
         // Each Box has one member, whose value is the next Box, and a null closes the innermost.
         // The ids run from 100 to 10099 and do not repeat, so depth is the point here: a reader
         // that calls itself for inline objects needs a limit, or it runs out of stack.
         return Around([](NrbfTestBuilder& out) {
           NrbfTestBuilder classInfo;
           classInfo.Str("Box").I32(2);
           for (int i = 0; i < 10000; ++i)
             out.U8(5).I32(100 + i).Str("Box").I32(1).Str("inner").U8(4).Append(classInfo.bytes).I32(2);
           out.Null();
         });
       }},
      {"ClassWithId objects multiplying a wide layout", [] { return WideLayout(4000); }},
  };
}

TEST(GameDataReader, RefusesMalformedAndForeignStreams) {
  for (const auto& refusal : Refusals()) {
    SCOPED_TRACE(refusal.name);
    EXPECT_FALSE(DecodeGameData(refusal.build()).has_value());
  }
}

// Cuts both the writer's output and a hand-built stream at each length from 0 to one byte short.
// The longest prefix lacks only the end record, so a complete root object is not enough to accept
// a file.
TEST(GameDataReader, RefusesEveryTruncationOfAValidFile) {
  for (const auto& bytes : {EncodeGameData(Expected()), Stream(StandardMembers())}) {
    // The full stream must decode first, or the refusals below would say nothing about the cut.
    ASSERT_TRUE(DecodeGameData(bytes).has_value());
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
      EXPECT_FALSE(DecodeGameData(prefix).has_value()) << "prefix of " << length << " bytes";
    }
  }
}

}  // namespace
}  // namespace tether
