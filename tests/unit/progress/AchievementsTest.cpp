// Achievements from real play: each one's condition met (or missed) in a shipped scene played by
// the autopilot, the unlock kept in the save file, and the banner that announces it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/system/Preferences.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "progress/Achievements.h"
#include "progress/GameController.h"
#include "progress/GameDataFile.h"
#include "progress/GameplayController.h"
#include "support/LevelPlaythrough.h"
#include "ui/AchievementBanner.h"
#include "unit/platform/system/TempDirectory.h"

namespace tether {
namespace {

using Id = Achievements::Id;
constexpr int kMaxFrames = 60 * 120;

// A save file as the game writes it, with some progress already made.
GameData Progress(int coins, std::vector<bool> weapons) {
  GameData data;
  data.setCoins(coins);
  data.setPlayers(std::vector<bool>{true});
  std::vector<bool> levels(32, false);
  levels[0] = true;
  data.setLevels(levels);
  data.setWeapons(std::move(weapons));
  data.setAchievements(std::vector<bool>(8, false));
  data.setCollectedItems(std::vector<bool>(40, false));
  return data;
}

bool Stored(const std::filesystem::path& dir, int id) {
  const auto data = GameDataFile(dir).Load();
  const auto& flags = data ? data->getAchievements() : GameData::Flags{};
  return flags && static_cast<std::size_t>(id) < flags->size() && (*flags)[static_cast<std::size_t>(id)];
}

bool Has(int id) {
  const GameController* gc = GameController::instance.Get();
  return gc && Achievements::Has(*gc, id);
}

// Takes every coin of the level through the character: one coin a frame is put where it runs.
void TakeCoins(World& world) {
  const Player* player = Player::instance.Get();
  const std::vector<GameObject*> coins = world.FindGameObjectsWithTag("Coin");
  if (player && !coins.empty()) coins.front()->transform().SetPosition(player->transform().position());
}

struct Case {
  const char* name;
  const char* scene;
  std::optional<GameData> save;                // none: a first start
  std::function<void(World&, int frame)> act;  // besides the autopilot, each frame
  std::vector<Id> granted;                     // unlocked by the end of the run (when the level is left)
  std::vector<Id> withheld;                    // still locked then
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class AchievementRun : public ::testing::TestWithParam<Case> {};

TEST_P(AchievementRun, UnlocksWhatTheRunEarnedAndSavesIt) {
  const Case& c = GetParam();
  Log::SetEcho(false);
  TempDirectory data;
  if (c.save) {
    ASSERT_TRUE(GameDataFile(data.path).Save(*c.save));
  }
  auto assets = std::make_shared<Assets>(TETHER_TEST_ASSETS);
  test::LevelPlaythrough play(assets, c.scene, data.path.string(), test::LevelPlaythrough::Sounds::Ahead);
  const bool menu = std::string(c.scene) == "menu";
  auto earned = [&] {
    for (Id id : c.granted)
      if (!Has(id)) return false;
    return true;
  };
  // A level runs until it is left (finished), the menu for a moment; either stops once all the
  // expected achievements are in, unless some must stay locked until the level is done.
  for (int frame = 0; frame < (menu ? 30 : kMaxFrames) && !play.Left(); ++frame) {
    if (c.withheld.empty() && earned()) break;
    play.Think();
    if (c.act) c.act(play.world(), frame);
    play.Frame();
  }
  for (Id id : c.granted) {
    EXPECT_TRUE(Has(id)) << c.name << ": achievement " << id << " not unlocked";
    EXPECT_TRUE(Stored(data.path, id)) << c.name << ": achievement " << id << " not in the save file";
  }
  for (Id id : c.withheld) EXPECT_FALSE(Has(id)) << c.name << ": achievement " << id << " unlocked";
}

const std::vector<bool> kAllPowerUps{true, true, true, true, true, true};

INSTANTIATE_TEST_SUITE_P(
    Conditions, AchievementRun,
    ::testing::Values(
        // The autopilot hooks, dashes and finishes level 1 without dying, but leaves coins behind.
        Case{"swing_dash_flawless",
             "level01",
             std::nullopt,
             nullptr,
             {Achievements::FirstSwing, Achievements::FirstDash, Achievements::NoDeathLevel},
             {Achievements::AllCoins, Achievements::CoinsBanked}},
        Case{"death_spoils_flawless",
             "level01",
             std::nullopt,
             [](World&, int frame) {
               if (frame == 200 && GameplayController::instance) GameplayController::instance->PlayerDied();
             },
             {},
             {Achievements::NoDeathLevel}},
        Case{"every_coin", "level01", std::nullopt, [](World& w, int) { TakeCoins(w); }, {Achievements::AllCoins}, {}},
        // Level 1 banks some twenty coins.
        Case{"coins_banked",
             "level01",
             Progress(990, {true, false, false, false, false, false}),
             nullptr,
             {Achievements::CoinsBanked},
             {}},
        Case{"every_power_up", "menu", Progress(0, kAllPowerUps), nullptr, {Achievements::AllPowerUps}, {}},
        Case{"four_power_ups_are_not_all",
             "menu",
             Progress(5000, {true, true, true, true, true, false}),
             nullptr,
             {Achievements::CoinsBanked},
             {Achievements::AllPowerUps}},
        Case{"halfway", "level16", std::nullopt, nullptr, {Achievements::HalfwayLevel}, {}},
        Case{"level_15_is_not_halfway",
             "level15",
             std::nullopt,
             [](World&, int frame) {
               if (frame == 10 && GameplayController::instance) GameplayController::instance->PlayerDied();
             },
             {},
             {Achievements::HalfwayLevel}},
        Case{"game_finished", "level32", std::nullopt, nullptr, {Achievements::GameFinished}, {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(AchievementBanner, AnnouncesEachUnlockOnceInALevelAndInTheMenu) {
  Log::SetEcho(false);
  TempDirectory data;
  auto assets = std::make_shared<Assets>(TETHER_TEST_ASSETS);
  test::LevelPlaythrough play(assets, "level01", data.path.string(), test::LevelPlaythrough::Sounds::Ahead);
  World& world = play.world();
  auto banner = [&]() -> const AchievementBanner* { return world.FindObjectOfType<AchievementBanner>(); };
  auto shownTitle = [&]() -> std::string {
    const GameObject* panel = world.Find("AchievementBannerPanel");
    const GameObject* title = world.Find("AchievementBannerTitle");
    if (!panel || !panel->activeInHierarchy() || !title) return "";
    return title->GetComponent<Text>()->text;
  };
  ASSERT_NE(banner(), nullptr);
  EXPECT_EQ(shownTitle(), "");
  for (int frame = 0; frame < kMaxFrames && !Has(Achievements::FirstSwing); ++frame) {
    play.Think();
    play.Frame();
  }
  play.Frame();
  EXPECT_EQ(shownTitle(), "First Swing");
  // 2.5 real seconds later it is gone, and it does not come back.
  for (int frame = 0; frame < 160; ++frame) {
    play.Frame();
    if (shownTitle() == "First Dash") break;
  }
  EXPECT_NE(shownTitle(), "First Swing");

  // The menu announces what its own check finds (here: a balance past the goal).
  GameController::instance->coins = 1500;
  world.LoadScene(0);
  play.Frame();
  play.Frame();
  for (int frame = 0; frame < 400 && shownTitle() != "Piggy Bank"; ++frame) play.Frame();
  EXPECT_EQ(shownTitle(), "Piggy Bank");
}

TEST(Achievements, ProgressThatEarnsThemWithoutAnEvent) {
  Achievements a;  // the scene's defaults: 1,000 coins, level 16
  using S = Achievements::Standing;
  const GameData::Flags all = kAllPowerUps, four = std::vector<bool>{true, true, true, true, true, false},
                        shortList = std::vector<bool>{true, true, true}, none;
  struct Row {
    S standing;
    std::vector<Id> earned;
  };
  const std::vector<Row> rows{
      {S{999, &four, 15, false}, {}},
      {S{1000, &four, 0, false}, {Achievements::CoinsBanked}},
      {S{0, &all, 16, false}, {Achievements::AllPowerUps, Achievements::HalfwayLevel}},
      {S{0, &shortList, 0, false}, {}},  // an older record's short array: the rest is not owned
      {S{0, &none, 0, true}, {Achievements::GameFinished}},
      {S{-5, nullptr, 40, false}, {Achievements::HalfwayLevel}},
  };
  for (const Row& r : rows) EXPECT_EQ(a.Earned(r.standing), r.earned);
}

}  // namespace
}  // namespace tether
