#pragma once

#include <algorithm>
#include <functional>

#include "unit/progress/NrbfTestBuilder.h"
#include "progress/GameData.h"

// Streams shaped like the game's save file, and variations of them, for the reader tests.
namespace tether::test_streams {

inline constexpr std::uint8_t kSystemClassWithMembers = 2;
inline constexpr std::uint8_t kClassWithMembers = 3;
inline constexpr std::uint8_t kSystemClassWithMembersAndTypes = 4;
inline constexpr std::uint8_t kClassWithMembersAndTypes = 5;

inline const std::vector<bool> kPlayers = {true};
inline const std::vector<bool> kWeapons = {true, false, true, false, false, true};
inline const std::vector<bool> kAchievements(8, false);

inline std::vector<bool> Levels() {
  std::vector<bool> levels(32, false);
  for (int i = 0; i < 5; ++i) levels[i] = true;
  return levels;
}

// The values every tolerant-reading case encodes, in one form or another.
// The record a first start writes: only the first character, level and power-up slot set.
inline GameData FirstStartRecord() {
  GameData data;
  data.setPlayers(std::vector<bool>{true});
  std::vector<bool> levels(32, false);
  levels[0] = true;
  data.setLevels(levels);
  std::vector<bool> weapons(6, false);
  weapons[0] = true;
  data.setWeapons(weapons);
  data.setAchievements(std::vector<bool>(8, false));
  data.setCollectedItems(std::vector<bool>(40, false));
  return data;
}

inline GameData Expected() {
  GameData data;
  data.setShield(true);
  data.setDoubleCoins(true);
  data.setSelectedWeapon(5);
  data.setCoins(1234);
  data.setHighScore(567);
  data.setPlayers(kPlayers);
  data.setLevels(Levels());
  data.setWeapons(kWeapons);
  data.setAchievements(kAchievements);
  return data;  // collectedItems stays absent
}

// The members of Expected() in declaration order; arrays refer to ids 3 to 6, collectedItems is null.
inline std::vector<NrbfTestMember> StandardMembers() {
  return {BoolMember("isGameStartedFirstTime", false),
          BoolMember("isMusicOn", false),
          BoolMember("isshield", true),
          BoolMember("isdisappear", false),
          BoolMember("isjetpack", false),
          BoolMember("isult", false),
          BoolMember("doubleCoins", true),
          IntMember("selectedPlayer", 0),
          IntMember("selectedWeapon", 5),
          IntMember("coins", 1234),
          IntMember("highScore", 567),
          ArrayMember("players", 3),
          ArrayMember("levels", 4),
          ArrayMember("weapons", 5),
          ArrayMember("achievements", 6),
          NullArrayMember("collectedItems")};
}

inline NrbfTestBuilder& StandardArrays(NrbfTestBuilder& out) {
  return out.BoolArray(3, kPlayers).BoolArray(4, Levels()).BoolArray(5, kWeapons).BoolArray(6, kAchievements);
}

inline std::vector<std::uint8_t> Stream(const std::vector<NrbfTestMember>& members,
                                        std::uint8_t recordType = kClassWithMembersAndTypes) {
  NrbfTestBuilder out;
  out.Header().Library(2, "Game");
  out.Class(recordType, 1, "GameData", members);
  StandardArrays(out).End();
  return out.bytes;
}

// A member value written as a full record, as classes without member types carry them.
inline NrbfTestMember Typed(NrbfTestMember member) {
  std::vector<std::uint8_t> value = {8, member.typeInfo[0]};
  value.insert(value.end(), member.value.begin(), member.value.end());
  member.value = value;
  member.binaryType = 2;  // Object
  member.typeInfo.clear();
  return member;
}

inline NrbfTestMember Replace(NrbfTestMember member, std::vector<std::uint8_t> value,
                              std::uint8_t binaryType = 7) {
  member.value = std::move(value);
  member.binaryType = binaryType;
  return member;
}

// A valid stream with `extra` written between the library and the root, so that only `extra` can refuse it.
inline std::vector<std::uint8_t> Around(const std::function<void(NrbfTestBuilder&)>& extra) {
  NrbfTestBuilder out;
  out.Header().Library(2, "Game");
  extra(out);
  out.Class(kClassWithMembersAndTypes, 1, "GameData", StandardMembers());
  return StandardArrays(out).End().bytes;
}

// A layout of 4000 members declared once, then `objects` objects of 14 bytes each that fill every member
// with one null run: without a bound on the values kept, memory grows with the square of the file size.
inline std::vector<std::uint8_t> WideLayout(int objects) {
  return Around([objects](NrbfTestBuilder& out) {
    out.U8(4).I32(10).Str("Wide").I32(4000);
    for (int i = 0; i < 4000; ++i) out.Str("m");
    for (int i = 0; i < 4000; ++i) out.U8(2);
    out.U8(14).I32(4000);
    for (int i = 0; i < objects; ++i) out.U8(1).I32(11 + i).I32(10).U8(14).I32(4000);
  });
}

}  // namespace tether::test_streams
