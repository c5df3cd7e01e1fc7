// The main menu as shipped: level buttons up to "levelAt", the panel slides and their timings,
// the shop's locks, the level start behind the transition, music, the store page and quitting.
#include "platform/audio/AudioSource.h"
#include "platform/system/AppHost.h"
#include "ui/MusicManager.h"
#include "unit/ui/MenuFixture.h"

namespace tether::testing {
namespace {

using MainMenuScene = MenuFixture;

// A levelAt of 0 in the table means that the preference is left unset, which must open level 1
// just as a fresh start does.
TEST_F(MainMenuScene, LevelButtonsUpToLevelAtStayOpenAndTheOthersAreLocked) {
  const struct {
    const char* what;
    int levelAt;
    int open;
  } cases[] = {{"absent", 0, 1}, {"3", 3, 3}, {"11", 11, 11}, {"32", 32, 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    world.reset();
    MakeWorld();
    // Has to be written before OpenMenu, since the buttons are set from it when the menu starts.
    if (c.levelAt > 0) Prefs().SetInt("levelAt", c.levelAt);
    OpenMenu();
    ASSERT_EQ(menu->levelButtons.size(), 32u);
    for (int n = 1; n <= 32; ++n) {
      const bool open = n <= c.open;
      EXPECT_EQ(Find<Button>("LevelButton " + std::to_string(n))->interactable, open) << n;
      // levelLocks counts from 0 while the buttons are named from 1, so button 3 belongs to entry
      // 2. A lock shows exactly when its button is disabled.
      EXPECT_EQ(menu->levelLocks[static_cast<std::size_t>(n - 1)]->activeSelf(), !open) << n;
    }
  }
}

TEST_F(MainMenuScene, AFreshStartShowsNoCoinsAndOnlyTheFirstLevel) {
  OpenMenu();
  EXPECT_EQ(TextOf("CoinsText"), "0");
  EXPECT_EQ(holder->coins, 0);
  EXPECT_EQ(menu->LevelAt(), 1);
  EXPECT_FALSE(Named("FinishPanel")->activeSelf());
  EXPECT_FALSE(Named("CreditsButton")->activeSelf());
}

TEST_F(MainMenuScene, PanelsSlideInAQuarterSecondAndTheShopAndSettingsWaitForTheMainPanel) {
  const Vec2 main = MainMenu::kShown, parked = MainMenu::kMainParked;
  const struct {
    const char* open;
    const char* close;
    const char* panel;
    Vec2 parkedAt;
    // The levels panel slides in together with the main panel leaving, so it is already in place
    // after a quarter second. The shop and settings panels are then still parked, and need a
    // second quarter to arrive.
    Vec2 panelAtQuarter;  // when the main panel has left
  } cases[] = {
      {"PlayButton", "LevelsBackButton", "LevelsPanel", MainMenu::kLevelsParked, MainMenu::kShown},
      {"ShopButton", "ShopBackButton", "ShopPanel", MainMenu::kShopParked, MainMenu::kShopParked},
      {"SettingsButton", "SettingsBackButton", "SettingsPanel", MainMenu::kSettingsParked, MainMenu::kSettingsParked},
  };
  OpenMenu();
  // The clicks come between frames, so each tween moves from the next frame on.
  const double quarter = 0.25;
  // Allows half a unit on each axis, so a check need not fall on the exact frame at which a slide
  // ends.
  auto at = [&](const char* panel, Vec2 where) {
    const Vec2 p = Anchored(panel);
    EXPECT_NEAR(p.x, where.x, 0.5) << panel << " at " << world->clock().time();
    EXPECT_NEAR(p.y, where.y, 0.5) << panel << " at " << world->clock().time();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.panel);
    at(c.panel, c.parkedAt);  // where the scene parks it
    Click(c.open);
    Seconds(quarter);
    at("MainPanel", parked);
    at(c.panel, c.panelAtQuarter);
    Seconds(0.25);
    at(c.panel, MainMenu::kShown);
    Click(c.close);
    Seconds(quarter);
    // Closing runs one after the other for all three: the panel is gone after the first quarter
    // and the main panel is back after the second. The next round relies on this, since it clicks
    // a button of the main panel.
    at(c.panel, c.parkedAt);
    Seconds(0.25);
    at("MainPanel", main);
  }
}

// An unlock can be announced while the player is in the shop (the last power-up bought) or on any
// other panel: for its seconds on screen the banner must hide no button.
TEST_F(MainMenuScene, TheAchievementBannerHidesNoButtonOnAnyPanel) {
  OpenMenu();
  GameObject* banner = Named("AchievementBannerPanel");
  ASSERT_NE(banner, nullptr);
  banner->SetActive(true);  // as while it announces
  const UiRect shown = banner->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_TRUE(shown.min.x >= 0 && shown.min.y >= 0 && shown.max.x <= 1920 && shown.max.y <= 1080) << "on the screen";
  // Checks the banner's screen rectangle, taken once above, against the buttons that can be seen
  // at the moment of the call. It must therefore run after the slides have ended.
  auto clearOf = [&](const std::string& where) {
    int buttons = 0;
    for (GameObject* o : world->AllObjects()) {
      // Looks at activeInHierarchy, so a button under a hidden parent is left out even when it is
      // active itself.
      if (o->IsDestroyed() || !o->activeInHierarchy() || !o->GetComponent<Button>()) continue;
      const UiRect r = o->GetComponent<RectTransform>()->ScreenRect();
      if (r.max.x <= 0 || r.max.y <= 0 || r.min.x >= 1920 || r.min.y >= 1080) continue;  // parked off the screen
      ++buttons;
      // The comparisons are strict, so a button that only touches the banner's edge does not count
      // as covered.
      const bool overlaps = r.min.x < shown.max.x && shown.min.x < r.max.x && r.min.y < shown.max.y && shown.min.y < r.max.y;
      EXPECT_FALSE(overlaps) << where << ": " << o->name;
    }
    // Without a visible button the overlap check would pass without testing anything.
    EXPECT_GT(buttons, 0) << where;
  };
  clearOf("main panel");
  const struct {
    const char* open;
    const char* close;
  } panels[] = {{"PlayButton", "LevelsBackButton"},
                {"ShopButton", "ShopBackButton"},
                {"SettingsButton", "SettingsBackButton"},
                {"AchievementsButton", "AchievementsCloseButton"}};
  for (const auto& p : panels) {
    Click(p.open);
    // Longer than the two quarter-second slides in a row, so the panel stands still when it is
    // checked, and after the close the main panel is back for the next click.
    Seconds(0.75);
    clearOf(p.open);
    // The shop has a second tab with buttons of its own, which the first check cannot see.
    if (std::string(p.open) == "ShopButton") {
      Click("LooksTabButton");
      Frames(1);
      clearOf("the shop's looks");
    }
    Click(p.close);
    Seconds(0.75);
  }
}

TEST_F(MainMenuScene, TheMenuStartsAtNormalSpeedEvenWhenALevelLeftTheClockStopped) {
  MakeWorld();
  // The stopped clock must be set before the menu opens, because it is the menu's start that puts
  // the speed back to 1.
  world->clock().SetTimeScale(0);  // Home from the pause panel
  OpenMenu();
  EXPECT_EQ(world->clock().timeScale(), 1.0f);
  Click("SettingsButton");
  // The slide shows the effect in practice: with the time scale still at 0 the panel would never
  // leave its parked place.
  Seconds(0.5 + kFrame);
  EXPECT_EQ(Anchored("SettingsPanel"), MainMenu::kShown);
}

TEST_F(MainMenuScene, OpeningTheShopShowsTheLocksOfWhatIsNotOwnedAndTheCoins) {
  MakeWorld();
  OpenMenu();
  // Ownership is set after the menu has opened, so the locks can be right only if the click on the
  // shop button reads it anew.
  holder->Weapons()[1] = true;  // Mega Dash
  holder->Weapons()[4] = true;  // Jetpack
  holder->coins = 777;
  Click("ShopButton");
  // Lock i belongs to Weapons()[i + 1], one place off: owning entries 1 and 4 hides locks 0 and 3.
  const bool shown[] = {false, true, true, false, true};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(menu->locks[i]->activeSelf(), shown[i]) << i;
  EXPECT_EQ(TextOf("CoinsText"), "777");
  world.reset();  // the next start reads what check() saved
  OpenMenu();
  // The coins were set only in memory, so finding 777 in a new world proves that opening the shop
  // also saved them.
  EXPECT_EQ(holder->coins, 777);
}

TEST_F(MainMenuScene, ALevelButtonLoadsItsLevelHalfASecondAfterTheClick) {
  MakeWorld();
  Prefs().SetInt("levelAt", 3);
  OpenMenu();
  Click("LevelButton 3");
  EXPECT_TRUE(Named("SceneTransition")->activeSelf());
  // Stops two frames short of the half second to show that the menu is still loaded, then runs
  // three more to land just past it.
  Seconds(0.5 - 2 * kFrame);
  EXPECT_EQ(world->activeSceneIndex(), 0);
  Seconds(3 * kFrame);
  EXPECT_EQ(world->activeSceneName(), "level03");
}

TEST_F(MainMenuScene, ALevelThatIsNotInTheBuildIsRefusedWithAMessage) {
  MakeWorld();
  // With levelAt at its highest value, the refusal below cannot come from a level that is still
  // locked.
  Prefs().SetInt("levelAt", 32);
  OpenMenu();
  // Called directly, since there are only 32 level buttons and none leads to this name.
  menu->LevelSelect("level33");
  Seconds(1);
  EXPECT_EQ(world->activeSceneIndex(), 0) << "the menu stays";
  bool said = false;
  // The error must name the level that was asked for; just any error line would not do.
  for (const auto& line : Log::Lines())
    said |= line.level == LogLevel::Error && line.text.find("level33") != std::string::npos;
  EXPECT_TRUE(said);
}

TEST_F(MainMenuScene, MusicButtonsSwitchTheMusicAndEachOther) {
  OpenMenu();
  AudioSource* music = MusicManager::instance->audioSource.Get();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying());
  // The button for the present state is the disabled one, so while the music plays "on" cannot be
  // clicked and "off" can.
  EXPECT_FALSE(menu->on->interactable);
  Click("MusicOffButton");
  EXPECT_FALSE(music->isPlaying());
  EXPECT_TRUE(menu->on->interactable);
  EXPECT_FALSE(menu->off->interactable);
  Click("MusicOnButton");
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(menu->on->interactable);
}

TEST_F(MainMenuScene, RateOpensTheStorePageAndQuitAsksTheAppToLeave) {
  OpenMenu();
  Click("RateButton");
  Click("QuitButton");
  const AppHost& host = AppHost::Of(*world);
  // The app host records the request to open a page, so the test can read the address from it.
  ASSERT_EQ(host.openedUrls.size(), 1u);
  EXPECT_EQ(host.openedUrls[0], std::string(MainMenu::kStoreLink) + menu->storeAppId);
  // The comparison above would also hold with an empty id on both sides, so the id is checked by
  // itself.
  EXPECT_FALSE(menu->storeAppId.empty());
  EXPECT_TRUE(host.quitRequested);
}

TEST_F(MainMenuScene, AfterTheLastLevelTheMenuShowsTheFinishPanelAndCredits) {
  OpenMenu();
  // Set before the reload, because the menu decides on the finish panel when its scene starts. The
  // flag therefore has to survive the load in the holder.
  holder->reached = true;
  world->LoadSceneNow("0");
  Frames(1);
  EXPECT_TRUE(Named("FinishPanel")->activeSelf());
  EXPECT_TRUE(Named("CreditsButton")->activeSelf());
  Click("FinishCloseButton");
  EXPECT_FALSE(Named("FinishPanel")->activeSelf());
}

}  // namespace
}  // namespace tether::testing
