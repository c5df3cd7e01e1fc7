/*
 * Pins down the bytes that EncodeGameData writes and checks that DecodeGameData turns them back
 * into an equal GameData. One test spells out a whole file by hand through ExpectedBytes, others
 * look only at the few bytes where one rule shows, such as byte order or array ids. The records
 * from RoundTripCases are compared after encoding and decoding, without a look at the bytes. A
 * mistake made alike in both directions would pass there, so the literal bytes in the other tests
 * must not be generated with the codec.
 */
#include <gtest/gtest.h>

#include "unit/progress/GameDataTestStreams.h"

#include <algorithm>
#include <string_view>

#include "progress/GameDataCodec.h"

namespace tether {
namespace {

using test_streams::FirstStartRecord;


// Collects the expected file piece by piece. The appending methods return the object itself, so a
// layout reads as one chain in file order.
class ExpectedBytes {
 public:
  ExpectedBytes& Bytes(std::initializer_list<std::uint8_t> values) {
    bytes.insert(bytes.end(), values);
    return *this;
  }
  ExpectedBytes& Repeat(std::uint8_t value, int count) {
    bytes.insert(bytes.end(), static_cast<std::size_t>(count), value);
    return *this;
  }
  // The length byte is given by hand so that the expectation does not share the writer's length code.
  ExpectedBytes& Text(std::uint8_t length, std::string_view text) {
    // A wrong length in the expectation is reported here with the text it belongs to, and the
    // chain goes on, since EXPECT_EQ does not stop the test.
    EXPECT_EQ(length, text.size()) << text;
    bytes.push_back(length);
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
  std::vector<std::uint8_t> bytes;
};

// The class record announces 0x10 = 16 members, and the lists after it must agree: 16 names, 11 +
// 5 binary types, then 7 + 4 + 5 type details. Array members hold only 0x09 and an id from 3 to 7.
// The arrays themselves follow in the same order, each with id, length and element type, as in
// 0x20 = 32 levels: one true and 31 false.
TEST(GameDataCodec, FirstStartFileIsByteForByteTheDocumentedLayout) {
  ExpectedBytes expected;
  expected
      .Bytes({0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
              0x00})
      .Bytes({0x0C, 0x02, 0x00, 0x00, 0x00})
      .Text(0x41, "Tetherline, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null")
      .Bytes({0x05, 0x01, 0x00, 0x00, 0x00})
      .Text(0x08, "GameData")
      .Bytes({0x10, 0x00, 0x00, 0x00})
      .Text(0x16, "isGameStartedFirstTime")
      .Text(0x09, "isMusicOn")
      .Text(0x08, "isshield")
      .Text(0x0B, "isdisappear")
      .Text(0x09, "isjetpack")
      .Text(0x05, "isult")
      .Text(0x0B, "doubleCoins")
      .Text(0x0E, "selectedPlayer")
      .Text(0x0E, "selectedWeapon")
      .Text(0x05, "coins")
      .Text(0x09, "highScore")
      .Text(0x07, "players")
      .Text(0x06, "levels")
      .Text(0x07, "weapons")
      .Text(0x0C, "achievements")
      .Text(0x0E, "collectedItems")
      .Repeat(0x00, 11)  // binary types: Primitive
      .Repeat(0x07, 5)   // PrimitiveArray
      .Repeat(0x01, 7)   // primitive types: Boolean
      .Repeat(0x08, 4)   // Int32
      .Repeat(0x01, 5)   // Boolean arrays
      .Bytes({0x02, 0x00, 0x00, 0x00})
      .Repeat(0x00, 7)      // the seven flags
      .Repeat(0x00, 4 * 4)  // selectedPlayer, selectedWeapon, coins, highScore
      .Bytes({0x09, 0x03, 0x00, 0x00, 0x00, 0x09, 0x04, 0x00, 0x00, 0x00, 0x09, 0x05, 0x00, 0x00, 0x00})
      .Bytes({0x09, 0x06, 0x00, 0x00, 0x00, 0x09, 0x07, 0x00, 0x00, 0x00})
      .Bytes({0x0F, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x01})
      .Bytes({0x0F, 0x04, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x01, 0x01})
      .Repeat(0x00, 31)
      .Bytes({0x0F, 0x05, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x01, 0x01})
      .Repeat(0x00, 5)
      .Bytes({0x0F, 0x06, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x01})
      .Repeat(0x00, 8)
      .Bytes({0x0F, 0x07, 0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00, 0x01})
      .Repeat(0x00, 40)
      .Bytes({0x0B});

  EXPECT_EQ(EncodeGameData(FirstStartRecord()), expected.bytes);
  auto decoded = DecodeGameData(expected.bytes);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, FirstStartRecord());
}

// Seven one-byte flags come first, then four 4-byte integers, 23 bytes in all. The bytes of
// 0x01020304 all differ, so a swapped order cannot match, and -2 shows two's complement as FE FF
// FF FF.
TEST(GameDataCodec, ValuesAreWrittenLittleEndianInMemberOrder) {
  GameData data = FirstStartRecord();
  data.setIsMusicOn(true);
  data.setUlt(true);
  data.setSelectedPlayer(1);
  data.setSelectedWeapon(5);
  data.setCoins(0x01020304);
  data.setHighScore(-2);
  auto bytes = EncodeGameData(data);
  // The values follow the 4-byte library id that ends the class header; the arrays come after them.
  std::vector<std::uint8_t> values = {0, 1, 0, 0, 0, 1, 0, 1,    0,    0,    0,   5,
                                      0, 0, 0, 4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF};
  auto start = std::search(bytes.begin(), bytes.end(), values.begin(), values.end());
  ASSERT_NE(start, bytes.end());
  // The id is 2 in four little-endian bytes, so its low byte lies four places before the first
  // flag.
  EXPECT_EQ(*(start - 4), 0x02);  // the library id just before the values
  EXPECT_EQ(*(start + static_cast<std::ptrdiff_t>(values.size())), 0x09);  // then the first array reference
}

struct RoundTripCase {
  const char* name;
  GameData data;
};

// Builds records at the edges of what can be stored: limits of the integer range, arrays that are
// absent, empty or full, and a single flag set among default values.
std::vector<RoundTripCase> RoundTripCases() {
  std::vector<RoundTripCase> cases;
  cases.push_back({"fresh record with absent arrays", GameData{}});
  cases.push_back({"first start", FirstStartRecord()});
  GameData rich = FirstStartRecord();
  rich.setIsGameStartedFirstTime(true);
  rich.setIsMusicOn(true);
  rich.setShield(true);
  rich.setDisappear(true);
  rich.setJetpack(true);
  rich.setUlt(true);
  rich.setDoubleCoins(true);
  rich.setSelectedPlayer(-7);
  rich.setSelectedWeapon(5);
  rich.setCoins(2147483647);
  // The smallest 32-bit value is written as a subtraction because 2147483648 does not fit an int
  // before the minus sign is applied.
  rich.setHighScore(-2147483647 - 1);
  rich.setLevels(std::vector<bool>(32, true));
  cases.push_back({"every flag set and extreme integers", rich});
  GameData gaps = FirstStartRecord();
  gaps.setLevels(std::nullopt);
  gaps.setAchievements(std::nullopt);
  // An empty array must come back empty and not absent, so the file has to tell a length of 0 from
  // a null.
  gaps.setWeapons(std::vector<bool>{});
  cases.push_back({"absent and empty arrays between present ones", gaps});
  GameData doubleCoins;
  doubleCoins.setDoubleCoins(true);
  cases.push_back({"doubleCoins alone", doubleCoins});
  return cases;
}

TEST(GameDataCodec, EveryRecordReadsBackExactly) {
  for (const auto& testCase : RoundTripCases()) {
    SCOPED_TRACE(testCase.name);
    auto decoded = DecodeGameData(EncodeGameData(testCase.data));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, testCase.data);
  }
}

// Ids are handed out only to arrays that exist. With players and weapons absent, levels,
// achievements and collectedItems get 3, 4 and 5 with no gaps, each absent one is the single byte
// 0x0A, and the first array record (0x0F) starts with id 3.
TEST(GameDataCodec, AbsentArraysAreNullAndPresentOnesTakeConsecutiveIds) {
  GameData data = FirstStartRecord();
  data.setPlayers(std::nullopt);
  data.setWeapons(std::nullopt);
  auto bytes = EncodeGameData(data);
  std::vector<std::uint8_t> references = {0x0A, 0x09, 3,    0, 0, 0, 0x0A, 0x09, 4, 0,
                                          0,    0,    0x09, 5, 0, 0, 0,    0x0F, 3};
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), references.begin(), references.end()), bytes.end());
}

TEST(GameDataCodec, LibraryNameIsWrittenAsGivenAndNotNeededForReading) {
  GameData data = FirstStartRecord();
  data.setCoins(99);
  std::string longName(300, 'x');  // needs a two-byte length
  auto bytes = EncodeGameData(data, longName);
  // The name's length starts at byte 22: 17 header bytes, one record type byte and a 4-byte
  // library id. Lengths are stored seven bits at a time, lowest first, with the top bit meaning
  // that more follows: 300 = 2 * 128 + 44 gives 0x80 + 44 = 0xAC, then 0x02.
  EXPECT_EQ(bytes[22], 0xAC);
  EXPECT_EQ(bytes[23], 0x02);
  auto decoded = DecodeGameData(bytes);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, data);
}

}  // namespace
}  // namespace tether
