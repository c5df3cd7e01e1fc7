// Reads a save record written by the .NET BinaryFormatter (tools/dotnet/WriteGameData.cs) and compares it
// with the values that variant of the writer puts in. Usage: check_game_data VARIANT FILE; exit 0 on a match.
// The other way round: check_game_data --write DIR writes the game's save file for a player with five
// achievements and a second look into DIR, and check_game_data --print prints its fields the way
// WriteGameData.exe --read prints what the .NET BinaryFormatter reads from it.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/AtomicFile.h"
#include "progress/GameDataCodec.h"
#include "progress/GameDataFile.h"

namespace {

using tether::GameData;

// Baseline that Expected() and Progressed() copy and then alter, so a change here shifts the
// "basic" and "nullarray" variants and the record that --write and --print use. Fields not set
// here, such as the jetpack flag, keep what a default GameData holds.
GameData Distinctive() {
  GameData data;
  data.setIsMusicOn(true);
  data.setShield(true);
  data.setDoubleCoins(true);
  data.setSelectedWeapon(2);
  data.setCoins(1234);
  data.setHighScore(567);
  data.setPlayers(std::vector<bool>{true});
  std::vector<bool> levels(32, false);
  // The first five of 32 flags are set, which Flags() shows as 11111 followed by 27 zeros.
  for (int i = 0; i < 5; ++i) levels[i] = true;
  data.setLevels(levels);
  data.setWeapons(std::vector<bool>{true, false, true, false, false, false});
  // Present but all false, which is not the same as absent: this prints as [00000000], while the
  // "nullarray" variant prints null.
  data.setAchievements(std::vector<bool>(8, false));
  data.setCollectedItems(std::vector<bool>(40, false));
  return data;
}

// The variant name must match exactly; any other gives nullopt, which main reports before it opens
// the file.
std::optional<GameData> Expected(const std::string& variant) {
  GameData data = Distinctive();
  if (variant == "basic") return data;
  if (variant == "nullarray") {
    data.setAchievements(std::nullopt);
    data.setCollectedItems(std::nullopt);
    return data;
  }
  if (variant == "reshaped") {
    // Starts from a default record, so nothing set in Distinctive() carries over into this
    // variant.
    GameData reshaped;
    reshaped.setHighScore(99);
    // A negative count matches only if the number is read back as signed.
    reshaped.setCoins(-5);
    reshaped.setUlt(true);
    std::vector<bool> levels(32, false);
    // Only the last flag is set, so an array that is cut short or shifted by one place no longer
    // matches.
    levels[31] = true;
    reshaped.setLevels(levels);
    reshaped.setPlayers(std::vector<bool>{true, true});
    reshaped.setWeapons(std::vector<bool>{true, true});
    return reshaped;
  }
  return std::nullopt;
}

// A player some way into the game: five of the eight achievements, the second look bought and worn.
GameData Progressed() {
  GameData data = Distinctive();
  data.setDoubleCoins(false);
  // Counted from zero, so 1 is the second entry of the players array set below.
  data.setSelectedPlayer(1);
  data.setCoins(2048);
  data.setPlayers(std::vector<bool>{true, true});
  data.setAchievements(std::vector<bool>{true, true, false, true, true, false, true, false});
  return data;
}

// Keeps an absent array apart from an empty one: nullopt gives null, an empty vector gives [], and
// the baseline weapons give [101000].
std::string Flags(const GameData::Flags& flags) {
  if (!flags) return "null";
  std::string text = "[";
  for (bool flag : *flags) text += flag ? '1' : '0';
  return text + "]";
}

// Puts the whole record on one line, so that two records printed in turn can be compared by eye.
// The strings from Flags() are temporaries that live until the printf call ends, so their c_str()
// pointers stay valid.
void Print(const char* label, const GameData& data) {
  std::printf("%s: first=%d musicOn=%d shield=%d disappear=%d jetpack=%d ult=%d doubleCoins=%d player=%d "
              "weapon=%d coins=%d highScore=%d players=%s levels=%s weapons=%s achievements=%s items=%s\n",
              label, data.getIsGameStartedFirstTime(), data.getIsMusicOn(), data.getShield(), data.getDisappear(),
              data.getJetpack(), data.getUlt(), data.getDoubleCoins(), data.getSelectedPlayer(),
              data.getSelectedWeapon(), data.getCoins(), data.getHighScore(), Flags(data.getPlayers()).c_str(),
              Flags(data.getLevels()).c_str(), Flags(data.getWeapons()).c_str(),
              Flags(data.getAchievements()).c_str(), Flags(data.getCollectedItems()).c_str());
}

// One name=value pair per line; the labels and their order must stay in step with the writer's
// --read output for the two texts to compare equal.
void Describe(const GameData& d) {
  std::printf("isGameStartedFirstTime=%d\nisMusicOn=%d\nisshield=%d\nisdisappear=%d\nisjetpack=%d\nisult=%d\n"
              "doubleCoins=%d\nselectedPlayer=%d\nselectedWeapon=%d\ncoins=%d\nhighScore=%d\nplayers=%s\n"
              "levels=%s\nweapons=%s\nachievements=%s\ncollectedItems=%s\n",
              d.getIsGameStartedFirstTime(), d.getIsMusicOn(), d.getShield(), d.getDisappear(), d.getJetpack(),
              d.getUlt(), d.getDoubleCoins(), d.getSelectedPlayer(), d.getSelectedWeapon(), d.getCoins(),
              d.getHighScore(), Flags(d.getPlayers()).c_str(), Flags(d.getLevels()).c_str(),
              Flags(d.getWeapons()).c_str(), Flags(d.getAchievements()).c_str(), Flags(d.getCollectedItems()).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // Tested before the variant form, which also takes two arguments; otherwise --write would be
  // looked up as a variant name.
  if (argc == 3 && std::string(argv[1]) == "--write") {
    if (tether::GameDataFile(argv[2]).Save(Progressed())) return 0;
    std::fprintf(stderr, "cannot write the save file into %s\n", argv[2]);
    return 1;
  }
  if (argc == 2 && std::string(argv[1]) == "--print") {
    Describe(Progressed());
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: check_game_data basic|nullarray|reshaped FILE\n");
    return 1;
  }
  auto expected = Expected(argv[1]);
  if (!expected) {
    std::fprintf(stderr, "unknown variant %s\n", argv[1]);
    return 1;
  }
  auto bytes = tether::ReadWholeFile(argv[2]);
  if (!bytes) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 1;
  }
  auto decoded = tether::DecodeGameData(*bytes);
  if (!decoded) {
    std::fprintf(stderr, "%s: %s does not decode as a GameData record\n", argv[1], argv[2]);
    return 1;
  }
  // Reached only when the bytes decoded, so a mismatch here means wrong values, not an unreadable
  // record; both records are printed to show which field differs.
  if (!(*decoded == *expected)) {
    std::fprintf(stderr, "%s: decoded values differ\n", argv[1]);
    Print("expected", *expected);
    Print("decoded ", *decoded);
    return 1;
  }
  std::printf("%s: %s decodes to the expected record\n", argv[1], argv[2]);
  return 0;
}
