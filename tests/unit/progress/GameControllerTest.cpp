// The progress holder: first start, loading, saving the whole holder, damaged files kept aside,
// and the single surviving holder.
#include <gtest/gtest.h>

#include "unit/progress/GameDataTestStreams.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "unit/platform/system/TempDirectory.h"
#include "platform/core/Services.h"
#include "platform/core/Log.h"
#include "platform/scene/StateDump.h"
#include "platform/core/World.h"
#include "progress/GameController.h"
#include "progress/GameDataCodec.h"
#include "progress/GameDataFile.h"
#include "progress/LevelUnlocks.h"
#include "platform/system/DurableWriter.h"
#include "platform/system/Preferences.h"

namespace tether {
namespace {

using test_streams::FirstStartRecord;

// Checks how GameController starts from a save file and what it leaves on disk. A test encodes a
// record into a temporary directory, or leaves the directory empty, then spawns a holder and
// compares its fields and the stored bytes with the expected record. The file has to be in place
// before the holder is spawned, because loading happens while the component is being added. Saves
// pass through a shared writer thread, so the byte helpers flush it before they touch a file.
constexpr double kFrame = 1.0 / 60.0;


// The file as another program sees it, once the saves handed to the writer thread have landed.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  DurableWriter::Shared().Flush();
  // A file that cannot be opened yields an empty vector, not an error, so a test that must tell
  // missing from empty checks exists() as well.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Flushing first keeps a save still in the queue from landing later and replacing the bytes
// planted here.
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  DurableWriter::Shared().Flush();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// One run of the app: a data directory and a world using it.
struct AppRun {
  // Declared before world because world's initializer reads dir.path; members are destroyed in
  // reverse order, so the directory also outlives the world.
  TempDirectory dir;
  World world{WorldSetup{nullptr, dir.path.string()}};

  AppRun() { Log::SetEcho(false); }
  std::filesystem::path SaveFile() const { return dir.path / GameDataFile::kFileName; }
  std::filesystem::path BadFile() const { return dir.path / GameDataFile::kUnreadableFileName; }
  // The fields can be checked as soon as this returns, with no frame run. The pointer is valid
  // only while the spawned object lives.
  GameController* SpawnHolder() { return world.Spawn("GameController")->AddComponent<GameController>(); }
  std::optional<GameData> Stored() const { return DecodeGameData(ReadBytes(SaveFile())); }
};

void ExpectFreshProgress(const GameController& gc) {
  EXPECT_EQ(gc.coins, 0);
  EXPECT_EQ(gc.highScore, 0);
  EXPECT_EQ(gc.selectedPlayer, 0);
  EXPECT_EQ(gc.selectedWeapon, 0);
  // The flag asks for a first start, so it must be false once that start is done; left true, the
  // next load would reset the progress again.
  EXPECT_FALSE(gc.isGameStartedFirstTime);
  EXPECT_FALSE(gc.megaDashp || gc.shield || gc.disappear || gc.jetpack || gc.ult);
  const GameData fresh = FirstStartRecord();
  EXPECT_EQ(gc.players, fresh.getPlayers());
  EXPECT_EQ(gc.levels, fresh.getLevels());
  EXPECT_EQ(gc.weapons, fresh.getWeapons());
  EXPECT_EQ(gc.achievements, fresh.getAchievements());
  EXPECT_EQ(gc.collectedItems, fresh.getCollectedItems());
}

TEST(GameController, FirstStartWritesTheFreshRecordAndReadsItBack) {
  AppRun run;
  GameController* gc = run.SpawnHolder();
  ExpectFreshProgress(*gc);
  EXPECT_EQ(gc->currentLevel, -1);
  EXPECT_TRUE(GameController::instance.Is(gc));

  // The whole file is the documented first-start layout (the codec's own golden test pins it).
  EXPECT_EQ(ReadBytes(run.SaveFile()), EncodeGameData(FirstStartRecord()));
  ASSERT_TRUE(gc->Data().has_value());
  EXPECT_EQ(*gc->Data(), FirstStartRecord()) << "data is the record read back from the file";
  EXPECT_FALSE(std::filesystem::exists(run.BadFile())) << "nothing was damaged";
}

// A readable record with the first-start flag set loses its progress: 900 coins, the high score
// and 32 open levels all go back to the fresh values.
TEST(GameController, RecordAskingForAFirstStartIsResetAndRewritten) {
  AppRun run;
  GameData asking = FirstStartRecord();
  asking.setIsGameStartedFirstTime(true);
  asking.setCoins(900);
  asking.setHighScore(50);
  asking.setIsMusicOn(true);
  asking.setShield(true);
  // ExpectFreshProgress cannot see this one, as the holder has no such field; the comparison of
  // file bytes covers it.
  asking.setDoubleCoins(true);
  asking.setLevels(std::vector<bool>(32, true));
  WriteBytes(run.SaveFile(), EncodeGameData(asking));

  GameController* gc = run.SpawnHolder();
  ExpectFreshProgress(*gc);
  EXPECT_EQ(ReadBytes(run.SaveFile()), EncodeGameData(FirstStartRecord()))
      << "a fresh record, doubleCoins included, replaces the one that asked";
  EXPECT_FALSE(std::filesystem::exists(run.BadFile())) << "a readable record is not kept aside";
}

TEST(GameController, UnreadableFileGivesAFreshStartAndIsKeptBesideIt) {
  std::vector<std::uint8_t> valid = EncodeGameData(FirstStartRecord());
  // The first half of a valid stream, so it begins correctly and then ends too early.
  std::vector<std::uint8_t> truncated(valid.begin(), valid.begin() + static_cast<long>(valid.size() / 2));
  std::vector<std::uint8_t> wrongRoot = valid;
  const std::string name = "GameData";
  auto at = std::search(wrongRoot.begin(), wrongRoot.end(), name.begin(), name.end());
  ASSERT_NE(at, wrongRoot.end());
  at[7] = 'X';  // root class "GameDatX", same length, otherwise a well-formed stream
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {{"zero-length", {}}, {"truncated", truncated}, {"wrong root", wrongRoot}, {"not a stream", {'h', 'i'}}};

  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new directory for each case, so a file kept aside by the previous case cannot satisfy the
    // check below.
    AppRun run;
    WriteBytes(run.SaveFile(), c.bytes);
    GameController* gc = run.SpawnHolder();
    ExpectFreshProgress(*gc);
    EXPECT_EQ(run.Stored(), FirstStartRecord()) << "the file now holds the fresh record";
    // A zero-length file counts as damaged and is kept too, unlike an absent file, which leaves
    // nothing aside in the first-start test.
    ASSERT_TRUE(std::filesystem::exists(run.BadFile()));
    EXPECT_EQ(ReadBytes(run.BadFile()), c.bytes) << "the damaged file is kept byte for byte";
  }
}

// The loaded values differ from the fresh ones, so a holder that ignored the file would fail at
// once. The second half changes some fields and leaves others, such as shield, to show that one
// save carries both kinds.
TEST(GameController, LoadedProgressIsKeptAndEverySaveWritesTheWholeHolder) {
  AppRun run;
  GameData saved = FirstStartRecord();
  saved.setCoins(1234);
  saved.setHighScore(567);
  saved.setSelectedWeapon(5);
  saved.setIsMusicOn(true);  // the Mega Dash flag, despite its name
  saved.setShield(true);
  saved.setDoubleCoins(true);
  std::vector<bool> levels(32, false);
  levels[0] = levels[1] = levels[2] = true;
  saved.setLevels(levels);
  saved.setCollectedItems(std::nullopt);
  WriteBytes(run.SaveFile(), EncodeGameData(saved));

  GameController* gc = run.SpawnHolder();
  EXPECT_EQ(gc->coins, 1234);
  EXPECT_EQ(gc->highScore, 567);
  EXPECT_EQ(gc->selectedWeapon, 5);
  EXPECT_TRUE(gc->megaDashp);
  EXPECT_TRUE(gc->shield);
  EXPECT_FALSE(gc->jetpack);
  EXPECT_EQ(gc->levels, std::optional(levels));
  EXPECT_FALSE(gc->collectedItems.has_value()) << "a null array stays null";
  EXPECT_EQ(ReadBytes(run.SaveFile()), EncodeGameData(saved)) << "loading alone writes nothing";

  // Several changes made in memory go out together on the next save.
  gc->coins = 10;
  gc->highScore = 999;
  gc->jetpack = true;
  gc->megaDashp = false;
  (*gc->levels)[3] = true;
  (*gc->weapons)[4] = true;
  gc->selectedPlayer = 0;
  gc->Save();

  auto stored = run.Stored();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->getCoins(), 10);
  EXPECT_EQ(stored->getHighScore(), 999);
  EXPECT_TRUE(stored->getJetpack());
  // The record's counterpart of megaDashp, which was loaded as true and cleared before the save.
  EXPECT_FALSE(stored->getIsMusicOn());
  EXPECT_TRUE(stored->getShield());
  EXPECT_TRUE(stored->getDoubleCoins()) << "no holder field feeds doubleCoins: it is written back unchanged";
  EXPECT_EQ(stored->getLevels(), gc->levels);
  EXPECT_EQ(stored->getWeapons(), gc->weapons);
  EXPECT_FALSE(stored->getCollectedItems().has_value());
  EXPECT_FALSE(stored->getIsGameStartedFirstTime());
}

TEST(GameController, DuplicateHolderReadsTheFileAndGoesAwayLeavingTheSurvivorAlone) {
  AppRun run;
  GameData saved = FirstStartRecord();
  saved.setCoins(5);
  WriteBytes(run.SaveFile(), EncodeGameData(saved));
  GameController* first = run.SpawnHolder();
  first->coins = 77;  // changed in memory, not saved

  // Held as a Ref because the object is destroyed during the next frame; a raw pointer could not
  // be asked afterwards whether its target is gone.
  Ref<GameController> duplicate = run.SpawnHolder();
  EXPECT_EQ(duplicate->coins, 5) << "the duplicate still reads the file into its own fields";
  EXPECT_TRUE(GameController::instance.Is(first));
  run.world.RunFrame(kFrame);
  EXPECT_TRUE(duplicate.IsMissing()) << "its object goes at the end of the frame";
  EXPECT_TRUE(GameController::instance.Is(first));
  EXPECT_EQ(first->coins, 77) << "the survivor is never reloaded";

  // With a damaged file at that moment the duplicate writes a fresh record (keeping the damaged
  // one aside); the survivor's next save overwrites it again.
  WriteBytes(run.SaveFile(), {1, 2, 3});
  run.SpawnHolder();
  EXPECT_EQ(run.Stored(), FirstStartRecord());
  EXPECT_EQ(ReadBytes(run.BadFile()), (std::vector<std::uint8_t>{1, 2, 3}));
  // The survivor writes its own memory without rereading the file, so the 77 coins set earlier
  // replace the fresh record's 0.
  first->Save();
  ASSERT_TRUE(run.Stored().has_value());
  EXPECT_EQ(run.Stored()->getCoins(), 77);
}

TEST(GameController, RecordLackingAMemberLoadsTheRestAndIsKeptAside) {
  AppRun run;
  GameData saved = FirstStartRecord();
  saved.setCoins(5000);
  saved.setHighScore(900);
  std::vector<std::uint8_t> bytes = EncodeGameData(saved);
  // The literal is split because "c" is a hex digit: written as one string, the escape would take
  // it in and the search would look for other bytes.
  const std::string member = "\x05" "coins";
  auto at = std::search(bytes.begin(), bytes.end(), member.begin(), member.end());
  ASSERT_NE(at, bytes.end());
  // Index 0 is the leading byte and 1 to 5 are the letters, so index 5 is the final "s". The
  // length stays the same and the rest of the stream is still readable.
  at[5] = 'z';  // one corrupt byte: "coinz" is a member the record does not have
  WriteBytes(run.SaveFile(), bytes);
  // Emptied so that a warning left by an earlier test cannot satisfy the search below.
  Log::Clear();

  GameController* gc = run.SpawnHolder();
  EXPECT_EQ(gc->highScore, 900) << "what is there loads";
  // The 5000 is lost with its member name, and the field falls back to 0 while highScore survives.
  EXPECT_EQ(gc->coins, 0);
  EXPECT_EQ(ReadBytes(run.BadFile()), bytes) << "the file as it was is kept before a save replaces it";
  const bool warned = std::any_of(Log::Lines().begin(), Log::Lines().end(), [](const LogLine& l) {
    return l.level == LogLevel::Warning && l.text.find("lacks coins") != std::string::npos;
  });
  EXPECT_TRUE(warned);
}

TEST(GameController, LevelAtIsRecoveredFromTheRecordWhenThePreferencesAreLost) {
  EXPECT_EQ(LevelUnlocks::RecoveredLevel(std::nullopt), 0);
  EXPECT_EQ(LevelUnlocks::RecoveredLevel(std::vector<bool>{true, false}), 0) << "a fresh record tells nothing";
  // The highest open level decides, and gaps do not matter: the last true is at index 3, which
  // gives 4.
  EXPECT_EQ(LevelUnlocks::RecoveredLevel(std::vector<bool>{true, true, false, true, false}), 4);

  for (const bool prefsKept : {false, true}) {
    SCOPED_TRACE(prefsKept ? "preferences kept" : "preferences lost");
    AppRun run;
    GameData saved = FirstStartRecord();
    std::vector<bool> levels(32, false);
    for (int i = 0; i < 20; ++i) levels[static_cast<std::size_t>(i)] = true;
    saved.setLevels(levels);
    WriteBytes(run.SaveFile(), EncodeGameData(saved));
    DurableWriter::Shared().Flush();
    // The lost case is JSON cut off inside the number, with no closing brace. Were the fragment
    // accepted, the level would be 2, not the 20 recovered from the record.
    std::ofstream(run.dir.path / Preferences::kFileName) << (prefsKept ? "{\"levelAt\": 25}" : "{\"levelAt\": 2");
    // The world was built before this file existed, so its preferences are replaced here. This
    // must come before the holder is spawned, since the level is recovered during its load.
    run.world.services().prefs = std::make_unique<Preferences>(run.dir.path);  // as the app reads them at start
    run.SpawnHolder();
    // A kept preference wins even though it disagrees with the record: 25 stays 25, while the
    // twenty open levels give 20 only when it is lost.
    EXPECT_EQ(LevelUnlocks::Get(run.world), prefsKept ? 25 : 20);
    // A second Preferences object reads the directory again, so a value held only in the world's
    // memory would not pass.
    EXPECT_EQ(Preferences(run.dir.path).GetInt("levelAt"), prefsKept ? 25 : 20) << "and it is stored";
  }
}

TEST(GameController, SaveThatCannotWriteLeavesPlayGoingOn) {
  TempDirectory dir;
  const std::filesystem::path blocked = dir.path / "not-a-directory";
  // An ordinary file stands where a parent directory is needed, so nothing can be created beneath
  // it.
  WriteBytes(blocked, {0});
  Log::SetEcho(false);
  World world(WorldSetup{nullptr, (blocked / "data").string()});
  // The count taken before the spawn shows that at least one line was added by this holder's
  // saves.
  const std::size_t logLines = Log::Lines().size();
  GameController* gc = world.Spawn("GameController")->AddComponent<GameController>();
  ExpectFreshProgress(*gc);
  gc->coins = 3;
  gc->Save();
  EXPECT_EQ(gc->coins, 3);
  DurableWriter::Shared().Flush();  // the write fails on the writer thread and is logged here
  ASSERT_GT(Log::Lines().size(), logLines);
  EXPECT_EQ(Log::Lines().back().level, LogLevel::Error);
  EXPECT_NE(Log::Lines().back().text.find("cannot save progress"), std::string::npos) << "a failed save is reported";
}

TEST(GameController, DumpShowsTheHolderAndItsRecord) {
  AppRun run;
  GameController* gc = run.SpawnHolder();
  gc->coins = 12;
  (*gc->weapons)[2] = true;
  const nlohmann::json dump = DumpWorld(run.world, {});
  const auto& fields = dump["objects"][0]["components"]["GameController"];
  EXPECT_EQ(fields["coins"], 12);
  EXPECT_EQ(fields["currentLevel"], -1);
  // Index 0 is true in the fresh record and index 2 was set just above, without a save; the dump
  // shows the holder's memory.
  EXPECT_EQ(fields["weapons"], nlohmann::json({true, false, true, false, false, false}));
  EXPECT_EQ(fields["data"]["coins"], 0) << "the record holds what was last saved";
  EXPECT_EQ(fields["data"]["levels"].size(), 32u);
}

}  // namespace
}  // namespace tether
