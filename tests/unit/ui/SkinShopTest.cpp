// The shop's looks tab in the shipped menu: buying a look with coins, wearing it, the look drawn in
// a level, and older save files whose `players` or `achievements` arrays are null or short.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/PlayerSkin.h"
#include "progress/Achievements.h"
#include "progress/GameController.h"
#include "progress/GameDataFile.h"
#include "support/LevelPlaythrough.h"
#include "ui/SkinShop.h"
#include "unit/platform/system/TempDirectory.h"

namespace tether {
namespace {

// Each test writes a save record into a temporary directory, starts the shipped menu on that
// directory, then acts through button clicks or the SkinShop component. Results are checked in two
// places: the live GameController, and the record read back from disk, which proves that a
// purchase was written out and not merely held in memory. Record varies only coins, looks,
// achievements and the selected look, so the other fields stay the same from test to test. The
// save has to precede the start of the menu, and Holder() is usable only once a MenuRun has
// brought the controller up.
GameData Record(int coins, GameData::Flags players, GameData::Flags achievements, int selected = 0) {
  GameData data;
  data.setCoins(coins);
  data.setSelectedPlayer(selected);
  data.setPlayers(std::move(players));
  std::vector<bool> levels(32, false);
  levels[0] = true;
  data.setLevels(levels);
  data.setWeapons(std::vector<bool>{true, false, false, false, false, false});
  data.setAchievements(std::move(achievements));
  data.setCollectedItems(std::vector<bool>(40, false));
  return data;
}

class MenuRun {
 public:
  explicit MenuRun(const GameData& stored) {
    Log::SetEcho(false);
    // Saved before the playthrough is created on the same directory, so the menu starts from this
    // record.
    EXPECT_TRUE(GameDataFile(data.path).Save(stored));
    play = std::make_unique<test::LevelPlaythrough>(std::make_shared<Assets>(TETHER_TEST_ASSETS), "menu",
                                                    data.path.string(), test::LevelPlaythrough::Sounds::Ahead);
    // Lets the menu start and apply the record; OlderRecords expects the coin achievement to be
    // there right after these frames.
    Frames(5);
  }
  World& world() { return play->world(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) play->Frame();
  }
  // A missing object ends only this helper, not the calling test, which goes on to its own checks.
  // The frame after the click lets its effects reach the scene before anything is read.
  void Click(const std::string& name) {
    GameObject* o = world().Find(name);
    ASSERT_NE(o, nullptr) << name;
    o->GetComponent<Button>()->Click();
    Frames(1);
  }
  // A missing object yields a marker text, so a comparison fails with a readable message instead
  // of dereferencing null.
  std::string TextOf(const std::string& name) {
    GameObject* o = world().Find(name);
    return o ? o->GetComponent<Text>()->text : "(none)";
  }
  // Uses the state in the hierarchy, so a card whose own flag is on still counts as hidden when
  // its tab is off.
  bool Shown(const std::string& name) {
    GameObject* o = world().Find(name);
    return o && o->activeInHierarchy();
  }
  std::optional<GameData> Stored() const { return GameDataFile(data.path).Load(); }

  // Declared before play and therefore destroyed after it: the directory outlives the world that
  // uses it.
  TempDirectory data;
  std::unique_ptr<test::LevelPlaythrough> play;
};

GameController& Holder() { return *GameController::instance.Get(); }

TEST(SkinShop, BuysALookWithCoinsWearsItAndALevelDrawsIt) {
  MenuRun run(Record(300, std::vector<bool>{true}, std::vector<bool>(8, false)));
  run.world().FindObjectOfType<SkinShop>()->ShowLooks();
  run.Frames(1);
  EXPECT_TRUE(run.Shown("LookCard Ember"));
  EXPECT_FALSE(run.Shown("ShopItem Shield")) << "one tab at a time";

  // Too dear: the panel says so and its yes button buys nothing.
  run.Click("LookCard Royal");
  EXPECT_TRUE(run.Shown("BuyPanel"));
  EXPECT_EQ(run.TextOf("BuyText"), "The Royal look costs 500 coins. Win levels to collect more!");
  run.Click("YesButton");
  EXPECT_EQ(Holder().coins, 300);

  // Nothing dismisses the Royal offer first, so this tap has to replace both the panel's text and
  // what its yes button does. 300 coins less 150 leaves 150.
  run.Click("LookCard Ember");
  EXPECT_EQ(run.TextOf("BuyText"), "Buy the Ember look for 150 coins?");
  run.Click("YesButton");
  EXPECT_FALSE(run.Shown("BuyPanel"));
  EXPECT_EQ(Holder().coins, 150);
  EXPECT_EQ(Holder().selectedPlayer, 1);
  EXPECT_EQ(run.TextOf("CoinsText"), "150");
  // Every card has a child named State, so the lookup goes through the card and not through the
  // whole world.
  auto stateOf = [&](const char* look) {
    return run.world().Find(std::string("LookCard ") + look)->FindChild("State")->GetComponent<Text>()->text;
  };
  EXPECT_EQ(stateOf("Ember"), "In use");
  EXPECT_EQ(stateOf("Shade"), "Owned");
  EXPECT_EQ(stateOf("Tide"), "250 coins");
  const auto stored = run.Stored();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->getCoins(), 150);
  EXPECT_EQ(stored->getSelectedPlayer(), 1);
  // The record began with one entry; buying look 1 stores four, with entry 0 kept and entry 1 set.
  EXPECT_EQ(stored->getPlayers(), (std::vector<bool>{true, true, false, false}));

  // An owned look is worn with a tap, at no cost.
  run.Click("LookCard Shade");
  EXPECT_EQ(Holder().selectedPlayer, 0);
  EXPECT_FALSE(run.Shown("BuyPanel"));
  run.Click("LookCard Ember");
  EXPECT_EQ(Holder().selectedPlayer, 1);
  EXPECT_EQ(Holder().coins, 150);

  // The level dresses the character in it.
  run.world().LoadScene(1);
  // The ordered load takes effect at the end of a frame; the further frames let the level's
  // components start.
  run.Frames(3);
  const PlayerSkin* skin = run.world().FindObjectOfType<PlayerSkin>();
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->look(), 1);
  EXPECT_EQ(skin->sr.Get()->color, skin->colors.at(1));
  EXPECT_EQ(skin->sr.Get()->sprite, skin->sprites.at(1));
  EXPECT_NE(skin->sprites.at(1), skin->sprites.at(0)) << "a bright look takes the light silhouette";
  // The after-images left behind wear the look's colour and the silhouette it shows.
  run.Frames(30);
  // Counted because the loop would pass without checking anything if no after-image existed.
  int afterImages = 0;
  for (GameObject* o : run.world().AllObjects()) {
    if (o->name != "Ghost" && o->name != "GhostLeft") continue;
    const SpriteRenderer* r = o->GetComponent<SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->color, skin->ghostColors.at(1));
    EXPECT_EQ(r->sprite, skin->sprites.at(1));
    ++afterImages;
  }
  EXPECT_GT(afterImages, 0);
}

TEST(PlayerSkin, WearsOnlyAnOwnedLookTheSceneKnows) {
  const std::vector<bool> owned{true, true, false};
  // The owned flags are held by pointer so that a row can also stand for a record whose array is
  // null.
  struct Row {
    int selected;
    const std::vector<bool>* owned;
    int looks, worn;
  };
  // Look 0 is the fallback. With four looks, 1 is owned and worn, 2 is not owned, and 3 lies past
  // the end of the three flags. The rest cover a null array, a scene that knows one look only, a
  // negative index and a huge one.
  const Row rows[] = {{1, &owned, 4, 1}, {2, &owned, 4, 0},  {3, &owned, 4, 0},      {1, nullptr, 4, 0},
                      {1, &owned, 1, 0}, {-1, &owned, 4, 0}, {1 << 30, &owned, 4, 0}};
  for (const Row& r : rows) EXPECT_EQ(PlayerSkin::LookFor(r.selected, r.owned, r.looks), r.worn) << r.selected;
}

// Records from before the looks and the achievements: their arrays grow, what they held stays.
struct OlderRecord {
  // Also becomes the suffix of the test's name, so it must be unique and made of letters, digits
  // or underscores.
  const char* name;
  GameData::Flags players;
  GameData::Flags achievements;
  std::vector<bool> achievementsAfter;  // once the menu found the 1,000 coins
  std::vector<bool> playersAfter;       // once the second look was bought
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in OlderRecord's namespace;
// failures then show the name instead of raw bytes.
void PrintTo(const OlderRecord& c, std::ostream* os) { *os << c.name; }

class OlderRecords : public ::testing::TestWithParam<OlderRecord> {};

TEST_P(OlderRecords, LoadAndGrowTheirArrays) {
  const OlderRecord& c = GetParam();
  MenuRun run(Record(1200, c.players, c.achievements));
  // Checked before the purchase, while the balance is still 1200; buying first would leave 1050.
  EXPECT_TRUE(Achievements::Has(Holder(), Achievements::CoinsBanked));
  // Goes straight to the look without opening the tab; the yes button then completes the purchase.
  run.world().FindObjectOfType<SkinShop>()->ChooseLook(1);
  run.Click("YesButton");
  const auto stored = run.Stored();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->getAchievements(), c.achievementsAfter);
  EXPECT_EQ(stored->getPlayers(), c.playersAfter);
  EXPECT_EQ(stored->getCoins(), 1050);
}

// In the short case, achievements {true, false, true} are padded with false to eight entries and
// entry 4 is set; players {true} grows to four and entry 1 is set. The long case has nine
// achievements and five looks, so nothing is padded or cut and the last entry of each stays true.
INSTANTIATE_TEST_SUITE_P(
    Arrays, OlderRecords,
    ::testing::Values(OlderRecord{"null",
                                  std::nullopt,
                                  std::nullopt,
                                  {false, false, false, false, true, false, false, false},
                                  {true, true, false, false}},
                      OlderRecord{"empty",
                                  std::vector<bool>{},
                                  std::vector<bool>{},
                                  {false, false, false, false, true, false, false, false},
                                  {true, true, false, false}},
                      OlderRecord{"short",
                                  std::vector<bool>{true},
                                  std::vector<bool>{true, false, true},
                                  {true, false, true, false, true, false, false, false},
                                  {true, true, false, false}},
                      // A longer array (a later version's) keeps its extra entries.
                      OlderRecord{"long",
                                  std::vector<bool>{true, false, false, false, true},
                                  std::vector<bool>{false, true, false, false, false, false, false, false, true},
                                  {false, true, false, false, true, false, false, false, true},
                                  {true, true, false, false, true}}),
    [](const ::testing::TestParamInfo<OlderRecord>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tether
