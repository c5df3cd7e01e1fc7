/*
 * Feeds DecodeGameData with hand-built streams whose layout differs from that of EncodeGameData
 * but which must still give the right record. TolerantCases pairs functions that build bytes with
 * the records they must decode to, and one test runs through them. Cases change single entries of
 * StandardMembers() by index: 9 is coins, and 11 to 15 are players, levels, weapons, achievements
 * and collectedItems. A new order in that list would therefore make these cases change the wrong
 * members.
 */
#include <gtest/gtest.h>

#include "unit/progress/GameDataTestStreams.h"
#include "progress/GameDataCodec.h"

namespace tether {
namespace {

using namespace test_streams;

// One stream and the record it must decode to. A case that leaves out the last field demands
// Expected(), meaning that its change to the stream must not affect the result.
struct Case {
  const char* name;
  // The bytes are built only when the test calls this, inside its trace, so a check that fails
  // while building is reported under the case's name.
  std::function<std::vector<std::uint8_t>()> build;
  GameData expected = Expected();
};

std::vector<Case> TolerantCases() {
  std::vector<Case> cases;
  // Members must be matched by name and not by position: reversed, coins moves from index 9 to
  // index 6.
  cases.push_back({"members in reverse order", [] {
                     auto members = StandardMembers();
                     std::reverse(members.begin(), members.end());
                     return Stream(members);
                   }});
  cases.push_back(
      {"extra members of every kind", [] {
         // Unknown members must be skipped by exactly their own size, or the known values behind
         // them would be read from the wrong place. The extras therefore stand between the
         // standard members and cover different ways of storing a value.
         auto members = StandardMembers();
         // The position counts the extras already inserted, so the calls have to stay in ascending
         // order: version goes to 0, two standard members follow it, and ratio lands at 3.
         auto extra = [&](std::size_t at, NrbfTestMember member) {
           members.insert(members.begin() + static_cast<std::ptrdiff_t>(at), std::move(member));
         };
         extra(0, {"version", 0, {9}, LittleEndian(7, 8)});                 // Int64
         extra(3, {"ratio", 0, {6}, LittleEndian(0x3FF0000000000000, 8)});  // Double
         extra(5, {"letter", 0, {3}, {0xE2, 0x82, 0xAC}});                  // Char, 3 UTF-8 bytes
         extra(7, {"price", 0, {5}, {4, '1', '.', '2', '5'}});              // Decimal as text
         NrbfTestBuilder name;
         name.U8(6).I32(20).Str("hero");
         extra(9, {"nickname", 1, {}, name.bytes});  // String
         NrbfTestBuilder nested;
         // A library record may come directly before an inline object, so the value of this member
         // is two records, of which only the second is the object.
         nested.Library(9, "Other").Class(kClassWithMembersAndTypes, 21, "Pos", {IntMember("x", 1)}, 9);
         NrbfTestBuilder classInfo;
         classInfo.Str("Pos").I32(9);
         extra(12, {"position", 4, classInfo.bytes, nested.bytes});  // inline class object
         extra(14, {"tags", 6, {}, {9, 22, 0, 0, 0}});               // string array by reference
         extra(16, {"blob", 7, {2}, {9, 23, 0, 0, 0}});              // byte array by reference
         NrbfTestBuilder out;
         out.Header().Library(2, "Game").Class(kClassWithMembersAndTypes, 1, "GameData", members);
         StandardArrays(out);
         // The five elements are one string, a run of three nulls and a reference to string 20,
         // the nickname above: 1 + 3 + 1 = 5.
         out.U8(17).I32(22).I32(5).U8(6).I32(24).Str("a").U8(13).U8(3).U8(9).I32(
             20);  // strings, nulls, shared
         out.U8(15).I32(23).I32(3).U8(2).Raw({1, 2, 3});
         return out.End().bytes;
       }});
  // Members missing from the stream keep the value they have in a default GameData, so only coins
  // and levels differ from it.
  Case missing{"only some members present", [] {
                 auto members = StandardMembers();
                 return Stream({members[9], members[12]});
               }};
  missing.expected = GameData{};
  missing.expected.setCoins(1234);
  missing.expected.setLevels(Levels());
  cases.push_back(missing);
  cases.push_back({"null arrays as one ObjectNullMultiple256 run",
                   [] {
                     auto members = StandardMembers();
                     // Record 13 with count 2 stands for two nulls in a row, here achievements and
                     // collectedItems. The second member must not have bytes of its own.
                     members[14] = Replace(members[14], {13, 2});
                     members[15].value.clear();  // covered by the run
                     return Stream(members);
                   },
                   [] {
                     // collectedItems is already absent in Expected(), so only achievements has to
                     // be cleared.
                     GameData data = Expected();
                     data.setAchievements(std::nullopt);
                     return data;
                   }()});
  cases.push_back({"null array as ObjectNullMultiple", [] {
                     auto members = StandardMembers();
                     members[15] = Replace(members[15], {14, 1, 0, 0, 0});
                     return Stream(members);
                   }});
  cases.push_back({"another library, declared after the class", [] {
                     NrbfTestBuilder out;
                     // The class names library 40 before any record declares it, so a library id
                     // cannot be checked until the whole stream has been read.
                     out.Header().Class(kClassWithMembersAndTypes, 1, "GameData", StandardMembers(), 40);
                     StandardArrays(out).Library(
                         40, "WriteGameData, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null");
                     return out.End().bytes;
                   }});
  cases.push_back({"root given by ClassWithId after an earlier object of the class", [] {
                     // The decoy carries the same class name but coins = 1. Taking the first
                     // GameData object instead of the one named by the header would give 1 and not
                     // 1234.
                     auto decoy = StandardMembers();
                     decoy[9] = IntMember("coins", 1);
                     decoy[11] = NullArrayMember("players");
                     decoy[12] = NullArrayMember("levels");
                     decoy[13] = NullArrayMember("weapons");
                     decoy[14] = NullArrayMember("achievements");
                     NrbfTestBuilder out;
                     out.Header(1).Library(2, "Game").Class(kClassWithMembersAndTypes, 9, "GameData", decoy);
                     // Object 1 borrows the layout of object 9, so names and types are not
                     // repeated and only the values follow, in that layout's order.
                     out.U8(1).I32(1).I32(9);
                     for (const auto& member : StandardMembers()) out.Append(member.value);
                     StandardArrays(out);
                     return out.End().bytes;
                   }});
  cases.push_back(
      {"system class record", [] { return Stream(StandardMembers(), kSystemClassWithMembersAndTypes); }});
  cases.push_back({"class records without member types", [] {
                     auto members = StandardMembers();
                     // This class record has no member types, so the 11 primitive members pass
                     // through Typed(), while the five array members stay as they are.
                     for (std::size_t i = 0; i < 11; ++i) members[i] = Typed(members[i]);
                     auto plain = Stream(members, kClassWithMembers);
                     auto system = Stream(members, kSystemClassWithMembers);
                     // The system variant is checked here, and the plain one is returned for the
                     // test to check.
                     EXPECT_EQ(DecodeGameData(system), Expected());
                     return plain;
                   }});
  cases.push_back({"arrays before the class, root id 8", [] {
                     NrbfTestBuilder out;
                     // The arrays are defined before anything refers to them, the reverse of the
                     // writer's order.
                     StandardArrays(out.Header(8)).Library(2, "Game");
                     out.Class(kClassWithMembersAndTypes, 8, "GameData", StandardMembers());
                     return out.End().bytes;
                   }});
  cases.push_back({"arrays inline and as BinaryArray records", [] {
                     auto members = StandardMembers();
                     NrbfTestBuilder inlinePlayers;
                     inlinePlayers.BoolArray(30, kPlayers);
                     members[11] = Replace(members[11], inlinePlayers.bytes);
                     NrbfTestBuilder levels;  // single-dimension BinaryArray of booleans
                     // The fields are id 31, shape 0 (single), one dimension, length 32, then
                     // primitive elements of type Boolean.
                     levels.U8(7).I32(31).U8(0).I32(1).I32(32).U8(0).U8(1);
                     for (bool flag : Levels()) levels.U8(flag);
                     members[12] = Replace(members[12], levels.bytes);
                     NrbfTestBuilder weapons;  // the same with a lower bound
                     // Shape 3 adds a lower bound after the length: 6 elements counted from 1. The
                     // bound must be read past without shifting or dropping elements.
                     weapons.U8(7).I32(32).U8(3).I32(1).I32(6).I32(1).U8(0).U8(1);
                     for (bool flag : kWeapons) weapons.U8(flag);
                     members[13] = Replace(members[13], weapons.bytes);
                     members[14] = ArrayMember("achievements", 6);
                     NrbfTestBuilder out;
                     out.Header().Library(2, "Game").Class(kClassWithMembersAndTypes, 1, "GameData", members);
                     // Only achievements still refers to an array by id, so record 6 is the one
                     // array written after the class.
                     return out.BoolArray(6, kAchievements).End().bytes;
                   }});
  cases.push_back({"two members sharing one array",
                   [] {
                     auto members = StandardMembers();
                     // Both members refer to id 6, so reading one must not use the array up for
                     // the other.
                     members[15] = ArrayMember("collectedItems", 6);
                     return Stream(members);
                   },
                   [] {
                     GameData data = Expected();
                     data.setCollectedItems(kAchievements);
                     return data;
                   }()});
  cases.push_back({"unrelated records between the library and the root", [] {
                     return Around([](NrbfTestBuilder& out) {
                       out.BoolArray(50, {true, false}).U8(6).I32(51).Str("note");
                     });
                   }});
  // The refusal tests call the same builder with 4000 and expect a refusal, so a limit on such
  // objects must lie between the two.
  cases.push_back({"a few objects of a wide layout", [] { return WideLayout(2); }});
  return cases;
}

TEST(GameDataReader, AcceptsStreamsThatDifferFromTheWriter) {
  for (const auto& testCase : TolerantCases()) {
    SCOPED_TRACE(testCase.name);
    auto decoded = DecodeGameData(testCase.build());
    // A stream that fails to decode ends the whole test, because the next line needs a value. A
    // wrong value is reported and the loop goes on.
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, testCase.expected);
  }
}

}  // namespace
}  // namespace tether
