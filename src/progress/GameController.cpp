/*
 * Keeps the player's progress in plain fields and mirrors it into a GameData record that goes to
 * and from the save file. On creation the object first claims or yields the single instance, then
 * fills its fields from the file or starts fresh. During play others change the fields; Save()
 * copies them into the record and queues the write, while Load() refreshes the record alone. Once
 * leaveFileAlone is set, the record is still updated in memory but the file is not written by
 * Save().
 */
#include "progress/GameController.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"
#include "progress/Achievements.h"
#include "progress/LevelUnlocks.h"
#include "ui/PlayerSettings.h"

namespace tether {

Instance<GameController> GameController::instance;

namespace {

// With `first`, element 0 alone is set: FreshFlags(6, true) gives one true and five false. A
// length of zero gives an empty array, not an absent one.
GameData::Flags FreshFlags(std::size_t length, bool first) {
  std::vector<bool> flags(length, false);
  if (first && length > 0) flags[0] = true;
  return flags;
}

// An absent array becomes JSON null and an empty one becomes [], so the two stay distinguishable.
nlohmann::json FlagsJson(const GameData::Flags& flags) {
  if (!flags) return nullptr;
  nlohmann::json a = nlohmann::json::array();
  for (bool b : *flags) a.push_back(b);
  return a;
}

// The keys are the record's own member names, so Mega Dash ownership shows up under "isMusicOn".
nlohmann::json RecordJson(const std::optional<GameData>& data) {
  if (!data) return nullptr;
  return {{"isGameStartedFirstTime", data->getIsGameStartedFirstTime()},
          {"isMusicOn", data->getIsMusicOn()},
          {"isshield", data->getShield()},
          {"isdisappear", data->getDisappear()},
          {"isjetpack", data->getJetpack()},
          {"isult", data->getUlt()},
          {"doubleCoins", data->getDoubleCoins()},
          {"selectedPlayer", data->getSelectedPlayer()},
          {"selectedWeapon", data->getSelectedWeapon()},
          {"coins", data->getCoins()},
          {"highScore", data->getHighScore()},
          {"players", FlagsJson(data->getPlayers())},
          {"levels", FlagsJson(data->getLevels())},
          {"weapons", FlagsJson(data->getWeapons())},
          {"achievements", FlagsJson(data->getAchievements())},
          {"collectedItems", FlagsJson(data->getCollectedItems())}};
}

}  // namespace

void GameController::Awake() {
  // Both run on a duplicate too: it reads the file into its own fields before it goes away.
  MakeSingleton();
  // Must come after MakeSingleton(): it compares `instance` with this object to tell whether this
  // holder stays.
  InitializeGameVariables();
}

// A second holder leaves `instance` untouched and has itself destroyed, so the fields of the first
// one survive a scene load that brings another.
void GameController::MakeSingleton() {
  if (instance.Exists()) {
    world().Destroy(gameObject());
    return;
  }
  instance = this;
  world().DontDestroyOnLoad(gameObject());
  // The first holder of a run brings the player's settings in (volumes, fullscreen).
  PlayerSettings::Of(world()).Apply(world());
}

// Ends in one of two ways: the fields are copied from a record whose first-start flag is clear, or
// they are reset and a fresh record is saved. When a read yields no data, a record already held by
// this object stays and is used, which matters when this is called again as an operation.
void GameController::InitializeGameVariables() {
  const GameDataFile file = File();
  const GameDataFile::ReadResult read = file.Read();
  if (read.data) data = read.data;
  // A duplicate reads the file too, but only the holder that stays speaks for it.
  const bool survivor = instance.Get() == this;
  // With no earlier record, this case still falls through to the fresh start below, so play can go
  // on; the flag makes the Save() at the end skip the file.
  if (read.status == GameDataFile::Status::CannotOpen) {
    // It may hold progress that this run cannot see: never replace it.
    leaveFileAlone = true;
    if (survivor) {
      Log::Error("cannot read the save file " + file.Path().string() + " (" + read.problem +
                 "): it is left as it is, and this run's progress is not saved");
    }
  } else if (read.status == GameDataFile::Status::Loaded && !read.missingMembers.empty() && survivor) {
    std::string names;
    for (const auto& m : read.missingMembers) names += (names.empty() ? "" : ", ") + m;
    // The copy is taken before a later Save() can replace the file with a record that has every
    // member, after which the gaps could no longer be seen.
    const auto kept = file.KeepCopy();
    Log::Warning("the save file " + file.Path().string() + " lacks " + names + "; those start from zero" +
                 (kept ? ", and the file as it was is kept as " + kept->string()
                       : ", and the file as it was could not be copied aside"));
  }
  // A record with the flag set counts as a request for a first start, and its values are dropped.
  // A record that lacks the flag decodes to false and is loaded normally.
  if (data && !data->getIsGameStartedFirstTime()) {
    highScore = data->getHighScore();
    coins = data->getCoins();
    selectedPlayer = data->getSelectedPlayer();
    selectedWeapon = data->getSelectedWeapon();
    isGameStartedFirstTime = data->getIsGameStartedFirstTime();
    megaDashp = data->getIsMusicOn();
    shield = data->getShield();
    disappear = data->getDisappear();
    jetpack = data->getJetpack();
    ult = data->getUlt();
    players = data->getPlayers();
    levels = data->getLevels();
    weapons = data->getWeapons();
    achievements = data->getAchievements();
    collectedItems = data->getCollectedItems();
    // Runs after `levels` has been copied, since that array is its argument.
    if (survivor) LevelUnlocks::Recover(world(), levels);
    return;
  }

  // No usable record, or one that asks for a first start. Owned power-ups other than Mega Dash
  // keep whatever the holder has (nothing, in a fresh holder).
  const bool unreadable = !data;
  selectedPlayer = 0;
  selectedWeapon = 0;
  coins = 0;
  highScore = 0;
  isGameStartedFirstTime = false;
  megaDashp = false;
  // The first look, level and weapon slot start set, while the achievements and collected items
  // start clear. `players` begins with a single entry because Players() grows it on demand.
  players = FreshFlags(1, true);
  levels = FreshFlags(32, true);
  weapons = FreshFlags(6, true);
  achievements = FreshFlags(8, false);
  collectedItems = FreshFlags(40, false);

  // `unreadable` had to be taken before this line, because from here on `data` holds a value. A
  // record that was readable but asked for a first start is not preserved; the new one simply
  // replaces it.
  data = GameData{};  // Save() fills it from the holder; `doubleCoins` stays false
  // A damaged file would otherwise be lost for good under the fresh record: keep it beside it.
  if (unreadable && read.status == GameDataFile::Status::Unreadable) {
    if (auto kept = file.PreserveUnreadable()) {
      Log::Warning("the save file " + file.Path().string() + " cannot be used (" + read.problem +
                   "): progress starts over, and the file is kept as " + kept->string());
    } else {
      // Without a copy set aside, the Save() below would overwrite the only trace of the old
      // progress.
      leaveFileAlone = true;
      Log::Error("the save file " + file.Path().string() + " cannot be used (" + read.problem +
                 ") and cannot be moved aside: it is left as it is, and this run's progress is not saved");
    }
  }
  // Save() fills the empty record from the fields just reset, and Load() then reads the file back
  // into `data`. If that read yields nothing, the record filled by Save() stays.
  Save();
  Load();
}

// Replaces the record only; the fields such as `coins` keep their values, so a following Save()
// writes the fields over what was loaded. A failed read keeps the previous record.
void GameController::Load() {
  if (auto loaded = File().Load()) data = std::move(*loaded);
}

// Copies each saved field into the record and leaves `doubleCoins` as the record had it, since the
// holder has no field for it. The standing check comes first so that flags it sets in
// `achievements` are copied in the same pass.
void GameController::Save() {
  if (!data) data = GameData{};
  // What the progress has earned by now goes into this very record.
  if (Achievements* a = Achievements::instance.Get(); a && instance.Is(this)) a->CheckStanding(*this);
  data->setHighScore(highScore);
  data->setCoins(coins);
  data->setIsGameStartedFirstTime(isGameStartedFirstTime);
  data->setPlayers(players);
  data->setLevels(levels);
  data->setWeapons(weapons);
  data->setSelectedPlayer(selectedPlayer);
  data->setSelectedWeapon(selectedWeapon);
  data->setIsMusicOn(megaDashp);
  data->setShield(shield);
  data->setDisappear(disappear);
  data->setJetpack(jetpack);
  data->setUlt(ult);
  data->setAchievements(achievements);
  data->setCollectedItems(collectedItems);
  // Checked after the copying, so Data() reflects the current fields even when nothing is written.
  if (leaveFileAlone) {
    Log::Warning("progress not saved: the save file " + File().Path().string() + " is left as it was found");
    return;
  }
  // Written off the frame; a failed write is logged and leaves play going on with the values in memory.
  File().SaveInBackground(*data);
}

// Returns the holder's own array, so writes through it reach the next Save(). A loaded array of 3
// grows to 6 with three entries not owned, a longer one keeps its size, and an absent one starts
// with element 0 set.
std::vector<bool>& GameController::Weapons() {
  if (!weapons) weapons = FreshFlags(kWeaponSlots, true);
  if (weapons->size() < kWeaponSlots) weapons->resize(kWeaponSlots, false);
  return *weapons;
}

// Works like Weapons(), except that a newly created array has no element set.
std::vector<bool>& GameController::AchievementFlags() {
  if (!achievements) achievements = FreshFlags(kAchievementSlots, false);
  if (achievements->size() < kAchievementSlots) achievements->resize(kAchievementSlots, false);
  return *achievements;
}

// A count of 0 is raised to 1 so that element 0 exists when it is set below. An array longer than
// `count` is not shortened.
std::vector<bool>& GameController::Players(std::size_t count) {
  count = std::max<std::size_t>(count, 1);
  if (!players) players = FreshFlags(count, true);
  if (players->size() < count) players->resize(count, false);
  (*players)[0] = true;
  return *players;
}

// Built anew for each use from the world's data directory, so the holder keeps no file object of
// its own.
GameDataFile GameController::File() const { return GameDataFile(world().dataDir()); }

// The "data" state shows the record as of the last load or save, so it can lag behind the live
// fields listed beside it.
TETHER_REGISTER(GameController, "GameController",
                .About("A holder fills its progress fields from the save file when it is created; the arrays and the "
                       "record are run-time state.")
                .Field("currentLevel", &GameController::currentLevel)
                .Field("currentScore", &GameController::currentScore)
                .Field("currentLives", &GameController::currentLives)
                .Field("reached", &GameController::reached)
                .Field("isGameStartedFirstTime", &GameController::isGameStartedFirstTime)
                .Field("megaDashp", &GameController::megaDashp)
                .Field("shield", &GameController::shield)
                .Field("disappear", &GameController::disappear)
                .Field("jetpack", &GameController::jetpack)
                .Field("ult", &GameController::ult)
                .Field("selectedPlayer", &GameController::selectedPlayer)
                .Field("selectedWeapon", &GameController::selectedWeapon)
                .Field("coins", &GameController::coins)
                .Field("highScore", &GameController::highScore)
                .StateFn("players", [](const GameController& c) { return FlagsJson(c.players); })
                .StateFn("levels", [](const GameController& c) { return FlagsJson(c.levels); })
                .StateFn("weapons", [](const GameController& c) { return FlagsJson(c.weapons); })
                .StateFn("achievements", [](const GameController& c) { return FlagsJson(c.achievements); })
                .StateFn("collectedItems", [](const GameController& c) { return FlagsJson(c.collectedItems); })
                .StateFn("data", [](const GameController& c) { return RecordJson(c.data); })
                .StateFn("deathStreak",
                         [](const GameController& c) {
                           return nlohmann::json{{"scene", c.deathStreak.scene}, {"deaths", c.deathStreak.deaths}};
                         })
                .Operation("MakeSingleton", &GameController::MakeSingleton)
                .Operation("InitializeGameVariables", &GameController::InitializeGameVariables)
                .Operation("Load", &GameController::Load)
                .Operation("Save", &GameController::Save));

}  // namespace tether
