// A finished level: the panel timeline, the video doubling, banking, the next scene, the
// milestones and "levelAt", the last level, and the coin pulse.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "unit/progress/GameplayFlowSupport.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/scene/StateDump.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "progress/GameDataFile.h"
#include "platform/system/Preferences.h"
#include "progress/LevelUnlocks.h"

namespace tether {
namespace {

using testing::GameplayFlow;
using testing::kFrame;

using LevelCompletion_Game = GameplayFlow;

// The chain is followed in one go: the score is set from the coins, the panel and stars appear in
// real time, one video doubles the coins and the continue button banks them. The score is 27 per
// coin, so 7 coins give 189 and the 1080 set beforehand is replaced, not added to.
TEST_F(LevelCompletion_Game, SevenCoinsScore189ThenAVideoDoublesThemTo14AndContinueBanksThem) {
  holder->coins = 100;
  holder->currentLevel = 4;
  GameplayController* gc = Play(5);
  gc->coins = 7;
  gc->playerScore = 27 * 40;  // what the hook added during play does not count
  GameObject* panel = Named("FinishedPanel");
  GameObject* stars = Named("Stars");
  Text* scoreLine = Find<Text>("ScoreText");
  Text* coinLine = Find<Text>("EndCoinsText");
  world->clock().SetTimeScale(0);  // the panel's waits are in real time: they run while time stands

  gc->LvlCompleted();
  EXPECT_FALSE(Find<Button>("PauseButton")->interactable);
  EXPECT_EQ(Find<AudioSource>("Win")->plays, 1);
  EXPECT_EQ(gc->playerScore, 189);
  // The mark goes one past currentLevel: the 4 set above leads to index 5.
  EXPECT_TRUE((*holder->levels)[5]) << "marked by the transitions made so far, not by the level number";
  EXPECT_FALSE(panel->activeSelf());

  const double panelAt = SecondsUntil([&] { return panel->activeSelf(); });
  EXPECT_NEAR(panelAt, 0.2, 1.5 * kFrame);
  EXPECT_EQ(scoreLine->text, "High Score: 189");
  EXPECT_EQ(coinLine->text, "Coins: 7");
  EXPECT_TRUE(Player::instance->canGo) << "the character's bounds are lifted";
  EXPECT_FALSE(stars->activeSelf());
  // The second measurement starts when the panel shows, so both are added: the stars come 0.6
  // seconds after completion, about 0.4 after the panel.
  EXPECT_NEAR(panelAt + SecondsUntil([&] { return stars->activeSelf(); }), 0.6, 1.5 * kFrame);

  // The press is recorded in clicked, and the two reports that follow must share it. Counting both
  // would turn 7 into 28 instead of 14.
  gc->clicked = true;
  gc->VideoADCompleted();
  gc->VideoADCompleted();  // a second report for the same video
  EXPECT_EQ(gc->coins, 7);
  EXPECT_NEAR(SecondsUntil([&] { return gc->coins != 7; }), 0.25, 1.5 * kFrame);
  EXPECT_EQ(gc->coins, 14);
  EXPECT_EQ(coinLine->text, "Coins: 14");
  EXPECT_EQ(scoreLine->text, "High Score: 189") << "the score is not recomputed";
  EXPECT_EQ(Find<AudioSource>("Double")->plays, 1);
  // Half a second is twice the delay of a doubling, so a second one still pending would have
  // landed by now.
  Frames(30);
  EXPECT_EQ(gc->coins, 14) << "only one doubling per button press";
  EXPECT_EQ(coinLine->transform().localScale(), Vec3(1, 1, 1)) << "the pulse on the coin line is over";

  gc->PerfectPanelDisable();
  EXPECT_TRUE(gc->canGo);
  EXPECT_EQ(Find<AudioSource>("Click")->plays, 1);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(stars->activeSelf());
  // The doubled coins are what is banked: 100 + 14 = 114, in the holder and in the saved file.
  EXPECT_EQ(holder->coins, 114);
  EXPECT_EQ(GameDataFile(data.path).Load()->getCoins(), 114);
}

TEST_F(LevelCompletion_Game, AFinishedAttemptBanksItsCoinsOnceWhicheverButtonsAsk) {
  // The panels' buttons may be pressed in any order and more than once (the pause panel can be
  // open under the level-finished one): the coins reach the progress once.
  struct Case { const char* what; std::vector<std::function<void(GameplayController&)>> presses; };
  const auto cont = [](GameplayController& gc) { gc.PerfectPanelDisable(); };
  const auto home = [](GameplayController& gc) { gc.BackToHomeButton(); };
  const Case cases[] = {
      {"continue then home", {cont, home}},
      {"home then continue", {home, cont}},
      {"continue twice", {cont, cont}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The holder is kept between passes, so the balance is reset to make each case start from the
    // same 100.
    holder->coins = 100;
    GameplayController* gc = Play(3);
    gc->coins = 23;
    Player::instance->lvlf = true;  // the end ground was reached
    // No frame runs between the presses, so both reach the same controller before a scene change.
    // Banking once gives 100 + 23 = 123; banking twice would give 146.
    for (const auto& press : c.presses) press(*gc);
    EXPECT_EQ(holder->coins, 123);
    EXPECT_EQ(GameDataFile(data.path).Load()->getCoins(), 123);
  }
}

// The first exit raises every stored value, and the second, from the same level with a lower
// score, must not lower them. Score, lives and the saved file are updated inside NextLevel, while
// the scene changes 1.25 seconds later.
TEST_F(LevelCompletion_Game, ExitLoadsTheNextLevelAndRaisesHighScoreAndLevelAt) {
  holder->highScore = 100;
  GameplayController* gc = Play(3);
  gc->playerScore = 189;
  gc->NextLevel();
  EXPECT_EQ(holder->highScore, 189);
  EXPECT_EQ(holder->currentScore, 189);
  EXPECT_EQ(holder->currentLives, 1);
  EXPECT_EQ(GameDataFile(data.path).Load()->getHighScore(), 189);
  // The value runs one behind the number of exits: 0 after this one and 1 after the second below,
  // although both leave level 3.
  EXPECT_EQ(holder->currentLevel, 0);
  EXPECT_NEAR(SecondsUntil([&] { return world->activeSceneIndex() != 3; }), 1.25, 1.5 * kFrame);
  EXPECT_EQ(world->activeSceneIndex(), 4);
  EXPECT_EQ(LevelUnlocks::Get(*world), 4);

  // Replaying a lower level with a lower score changes neither.
  LevelUnlocks::Store(*world).SetInt("levelAt", 11);
  // This exit offers levelAt 3 + 1 = 4 against the stored 11, and a score of 27 against 189, so
  // the larger stored values must stay.
  gc = Play(3);
  gc->playerScore = 27;
  gc->NextLevel();
  ASSERT_NE(SecondsUntil([&] { return world->activeSceneIndex() == 4; }), -1);
  EXPECT_EQ(LevelUnlocks::Get(*world), 11);
  EXPECT_EQ(holder->highScore, 189);
  EXPECT_EQ(holder->currentLevel, 1);
}

// Leaving one of these five levels sets that level's own flag and leads to the menu, where the
// shop is called once. The unlock still advances as on an ordinary exit, for example to 11 after
// level 10.
TEST_F(LevelCompletion_Game, MilestoneLevelsOpenTheShopInTheMenu) {
  const struct {
    int level;
    bool GameplayController::*flag;
  } cases[] = {{10, &GameplayController::reached1},
               {15, &GameplayController::reached2},
               {20, &GameplayController::reached3},
               {25, &GameplayController::reached4},
               {30, &GameplayController::reached5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // Clearing the log in each pass makes sure that the "Lock" line found below was written by
    // this level's exit and not by an earlier one.
    Log::Clear();
    const int shopCalls = shop->firstLockCalls;
    GameplayController* gc = Play(c.level);
    gc->NextLevel();
    EXPECT_TRUE(gc->*c.flag);
    EXPECT_TRUE(LoggedInfo("Lock"));
    EXPECT_NEAR(SecondsUntil([&] { return world->activeSceneIndex() != c.level; }), 1.25, 1.5 * kFrame);
    EXPECT_EQ(world->activeSceneIndex(), 0) << "the menu, not the next level";
    EXPECT_EQ(shop->firstLockCalls, shopCalls + 1);
    EXPECT_EQ(LevelUnlocks::Get(*world), c.level + 1);
    // The shop reads the flag from the controller of the level played last, scene gone.
    EXPECT_FALSE(GameplayController::instance.Exists());
    // Exists reports whether a live controller is there, while Last still gives the one that was
    // destroyed with its scene. The flag has to stay readable through it.
    ASSERT_EQ(GameplayController::instance.Last(), gc);
    EXPECT_TRUE(GameplayController::instance.Last()->*c.flag);
  }
  // Five exits from an untouched holder end at 4, one less than their number, whatever levels were
  // played.
  EXPECT_EQ(holder->currentLevel, 4);
}

// Level 31 is an ordinary exit that raises levelAt to 32. Level 32 has no successor, so it sets
// reached6 and the holder's reached and goes to the menu.
TEST_F(LevelCompletion_Game, Level31LeadsToLevel32AndLevel32ToTheFinishInTheMenu) {
  GameplayController* gc = Play(31);
  gc->NextLevel();
  ASSERT_NE(SecondsUntil([&] { return world->activeSceneIndex() == 32; }), -1);
  EXPECT_EQ(LevelUnlocks::Get(*world), 32);
  EXPECT_FALSE(holder->reached);

  // The load has only just happened; one frame lets the new controller start, so that the instance
  // read next belongs to level 32.
  Frames(1);
  gc = GameplayController::instance.Get();
  gc->NextLevel();
  EXPECT_TRUE(gc->reached6);
  EXPECT_TRUE(holder->reached);
  EXPECT_NEAR(SecondsUntil([&] { return world->activeSceneIndex() == 0; }), 1.25, 1.5 * kFrame);
  EXPECT_TRUE(LoggedInfo("you win"));
  EXPECT_EQ(shop->finishCalls, 1);
  EXPECT_EQ(shop->firstLockCalls, 0);
  EXPECT_EQ(LevelUnlocks::Get(*world), 33) << "the won game is recorded as the home button records it";
  EXPECT_EQ(world->activeSceneIndex(), 0) << "no scene 33 is loaded";
}

TEST_F(LevelCompletion_Game, AfterAMarkForEveryLevelTheExitStillLeadsOn) {
  // There are 32 marks, so 31 is the last valid index and the next mark would fall outside the
  // vector. The exit has to work without writing it or moving currentLevel on.
  holder->currentLevel = 31;
  GameplayController* gc = Play(3);
  const auto levelsBefore = holder->levels;
  gc->coins = 2;
  gc->LvlCompleted();
  EXPECT_EQ(holder->levels, levelsBefore) << "no 33rd mark is written";
  gc->NextLevel();
  EXPECT_EQ(holder->currentLevel, 31);
  ASSERT_NE(SecondsUntil([&] { return world->activeSceneIndex() == 4; }), -1);

  holder->levels.reset();  // a record whose level marks were null
  Frames(1);                // the new level's controller starts
  gc = GameplayController::instance.Get();
  ASSERT_NE(gc, nullptr);
  // With the marks reset there is no vector to index, so completion has to skip the mark, and the
  // exit must still load scene 5.
  gc->LvlCompleted();
  gc->NextLevel();
  EXPECT_NE(SecondsUntil([&] { return world->activeSceneIndex() == 5; }), -1);
}

TEST_F(LevelCompletion_Game, CoinPulseTakesTenFramesAndOverlappingPulsesEndAtScaleOne) {
  GameplayController* gc = Play(2);
  Text* counter = Find<Text>("CoinsText");
  auto scale = [&] { return counter->transform().localScale().x; };

  gc->CoinAniamtion();
  int frames = 0;
  float peak = 0;
  // The scale is exactly 1 before the pulse begins, so a frame has to run before the test, or the
  // loop would end at once. The limit of 60 keeps a pulse that never returns to 1 from hanging the
  // test.
  do {
    Frames(1);
    ++frames;
    peak = std::max(peak, scale());
  } while (scale() != 1.0f && frames < 60);
  EXPECT_EQ(frames, 10) << "five rising and five falling frames; single-precision sums end just above 1";
  EXPECT_NEAR(peak, 1.2f, 1e-5f);

  gc->CoinAniamtion();
  // The second pulse starts at frame 3 and needs ten frames, so 40 frames are enough for both to
  // end.
  for (int f = 1; f <= 40; ++f) {
    Frames(1);
    if (f == 3) gc->CoinAniamtion();  // a second coin while the first pulse runs
  }
  EXPECT_EQ(counter->transform().localScale(), Vec3(1, 1, 1)) << "the last pulse to end leaves exactly 1";
}

TEST_F(LevelCompletion_Game, DumpShowsTheControllerAndItsReferencesByName) {
  GameplayController* gc = Play(10);
  gc->coins = 3;
  gc->NextLevel();
  // No frame runs after NextLevel, so the level and its controller are still in the world when it
  // is dumped, with reached1 and the next index 11 already set.
  const nlohmann::json dump = DumpWorld(*world, {});
  const nlohmann::json* fields = nullptr;
  // The loop variable must be a reference: fields keeps the address of a value inside dump, and a
  // copy would be gone after its iteration.
  for (const auto& o : dump["objects"]) {
    if (o["name"] == "Controller") fields = &o["components"]["GameplayController"];
  }
  ASSERT_NE(fields, nullptr);
  EXPECT_EQ((*fields)["coins"], 3);
  EXPECT_EQ((*fields)["reached1"], true);
  EXPECT_EQ((*fields)["nextSceneCount"], 11);
  EXPECT_EQ((*fields)["coinsText"], "CoinsText");
  EXPECT_EQ((*fields)["sceneTransitionan"], "Transition");
}

}  // namespace
}  // namespace tether
