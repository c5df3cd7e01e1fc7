// One attempt at a level: start-up, the coin counter, death and reload, protected hits, pause,
// restart, home, the plain scene buttons and the real-time wait.
#include <gtest/gtest.h>

#include "unit/progress/GameplayFlowSupport.h"
#include "camera/CameraShakeController.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "progress/GameDataFile.h"
#include "platform/system/Preferences.h"
#include "progress/LevelUnlocks.h"
#include "progress/RealTimeDelay.h"
#include "progress/UIManager.h"

namespace tether {
namespace {

using testing::GameplayFlow;
using testing::kFrame;

using GameplayController_Attempt = GameplayFlow;

// The holder outlives scene loads, so it is seeded with 55 to prove that the controller's start
// writes zero into it instead of merely finding a zero there. Scene 7 gives nextSceneCount 8, the
// build index that follows it.
TEST_F(GameplayController_Attempt, StartSetsOneLifeAndTheCounterFollowsCoins) {
  holder->currentScore = 55;
  GameplayController* gc = Play(7);
  ASSERT_NE(gc, nullptr);
  EXPECT_EQ(gc->playerLives, 1);
  EXPECT_EQ(gc->playerScore, 0);
  EXPECT_EQ(gc->nextSceneCount, 8);
  EXPECT_EQ(holder->currentScore, 0);
  EXPECT_EQ(holder->currentLives, 1);
  Text* counter = Find<Text>("CoinsText");
  EXPECT_EQ(counter->text, "0");
  // Writing coins does not touch the label; the text follows when the next frame runs. The later
  // -3 shows that the counter prints the number as it is, with no clamp at zero.
  gc->coins = 12;
  Frames(1);
  EXPECT_EQ(counter->text, "12");
  gc->coins = -3;
  Frames(1);
  EXPECT_EQ(counter->text, "-3");
}

// A hit with no protection runs through the whole death path: the life and score reach the holder
// inside the call, the character is gone after a frame, and the reload follows on a scaled timer.
TEST_F(GameplayController_Attempt, UnprotectedHitKillsAndReloadsAfterOneAndThreeQuarterScaledSeconds) {
  GameplayController* gc = Play(3);
  Player* character = Player::instance.Get();
  ASSERT_NE(character, nullptr);
  world->clock().SetTimeScale(0.5f);  // scaled waits: the reload takes twice as long in real time
  gc->playerScore = 81;
  gc->PlayerDied();
  EXPECT_EQ(gc->playerLives, 0);
  EXPECT_EQ(holder->currentLives, 0);
  EXPECT_EQ(holder->currentScore, 81);
  Frames(1);
  EXPECT_TRUE(character->IsDestroyed()) << "Damage with no lives left removes the character";

  gc->PlayerDied();  // nothing guards against a second report: it costs another life
  EXPECT_EQ(gc->playerLives, -1);

  Animator* transition = Find<Animator>("Transition");
  // SecondsUntil returns real seconds, so 0.5 scaled seconds at scale 0.5 come out as 1.0. The
  // frame already run after the hit is not counted, which the tolerance of 2.5 frames leaves room
  // for.
  const double closing = SecondsUntil([&] { return transition->lastTrigger == "End"; });
  EXPECT_NEAR(closing, 1.0, 2.5 * kFrame) << "the closing transition starts 0.5 scaled seconds after the hit";
  // Each SecondsUntil call counts from zero, so the two spans are added to get the time since the
  // hit: 1.75 / 0.5 = 3.5 real seconds.
  const double seconds = closing + SecondsUntil([&] { return gc->IsDestroyed(); });
  EXPECT_NEAR(seconds, 3.5, 2.5 * kFrame) << "1.75 scaled seconds at time scale 0.5";
  Frames(1);  // the reloaded controller starts
  GameplayController* fresh = GameplayController::instance.Get();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, gc);
  EXPECT_EQ(world->activeSceneIndex(), 3);
  EXPECT_EQ(fresh->playerLives, 1);
}

// The three protections share one routine because the flag is a pointer to member: each pass sets
// a single flag, takes two hits and compares what is left. Shield and mega dash are spent by the
// first hit, while ULT outlasts both.
TEST_F(GameplayController_Attempt, ShieldMegaDashAndUltAbsorbHits) {
  struct Case {
    const char* what;
    bool Player::*flag;
    bool usedUp;
  };
  const Case cases[] = {{"shield", &Player::isShield, true},
                        {"mega dash", &Player::megaDash, true},
                        {"ULT", &Player::isUlt, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Loading the level again in each pass gives a new controller with one life and a new
    // character, so a flag or death from the previous case cannot leak into this one.
    GameplayController* gc = Play(4);
    Player* character = Player::instance.Get();
    GameObject* shieldSprite = Named("ShieldSprite");
    ASSERT_NE(shieldSprite, nullptr);
    character->*c.flag = true;
    CameraShakeController* shake = CameraShakeController::instance.Get();
    ASSERT_NE(shake, nullptr);

    gc->PlayerDied();
    EXPECT_EQ(gc->playerLives, 1) << "no life is lost";
    EXPECT_GT(shake->shakeTimeLeft(), 0.0f);
    EXPECT_FLOAT_EQ(shake->power(), 0.4f);
    // A used-up flag must read false and a lasting one true, hence the negation: shield gives
    // !true = false, ULT gives !false = true.
    EXPECT_EQ(character->*c.flag, !c.usedUp);
    EXPECT_EQ(shieldSprite->activeSelf(), c.flag != &Player::isShield) << "only the shield hides its sprite";

    gc->PlayerDied();
    EXPECT_EQ(gc->playerLives, c.usedUp ? 0 : 1) << "the next hit kills unless ULT still runs";
    Frames(1);
    EXPECT_EQ(character->IsDestroyed(), c.usedUp);
  }
}

// Pausing sets the time scale to 0, so a pending scaled wait stops without being cancelled and
// goes on after the resume.
TEST_F(GameplayController_Attempt, PauseHoldsScaledTimeUntilResumed) {
  GameplayController* gc = Play(2);
  AudioSource* click = Find<AudioSource>("Click");
  GameObject* panel = Named("PausePanel");
  gc->PauseGame();
  EXPECT_EQ(world->clock().timeScale(), 0.0f);
  EXPECT_TRUE(gc->isGamePaused);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(click->plays, 1);

  gc->Die();  // the reload waits in scaled time: it cannot come while paused
  // 300 frames are 5 real seconds, well past the 1.75 the reload needs, so a wait that ignored the
  // pause would show here.
  Frames(300);
  EXPECT_FALSE(gc->IsDestroyed());

  gc->ResumeGame();
  EXPECT_EQ(world->clock().timeScale(), 1.0f);
  EXPECT_FALSE(gc->isGamePaused);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(click->plays, 2);
  // The full 1.75 seconds are still to come after the resume, which shows that none of the wait
  // was used up during the pause.
  EXPECT_NEAR(SecondsUntil([&] { return gc->IsDestroyed(); }), 1.75, 2.5 * kFrame);
}

// The attempt's own coins (9) and the banked balance (40) are separate. A restart drops the first
// and leaves the second. The score of 600 lies above the stored 500 on purpose, so that an
// unwanted raise of the high score would be noticed.
TEST_F(GameplayController_Attempt, RestartReloadsAtOnceEvenWhilePausedAndKeepsTheBalance) {
  holder->coins = 40;
  holder->highScore = 500;
  GameplayController* gc = Play(5);
  gc->coins = 9;
  gc->playerScore = 600;
  gc->PauseGame();
  gc->RestartCurrentLevelButton();
  EXPECT_EQ(gc->coins, 0);
  EXPECT_EQ(holder->currentScore, 600);
  EXPECT_EQ(world->clock().timeScale(), 1.0f);
  Frames(1);
  EXPECT_TRUE(gc->IsDestroyed()) << "the load happens at the end of the same frame";
  EXPECT_EQ(world->activeSceneIndex(), 5);
  EXPECT_EQ(holder->coins, 40);
  EXPECT_EQ(holder->highScore, 500) << "nothing is saved or raised";
}

// Without lvlf set, going home keeps only the better score: 135 replaces 100, while the 8 coins
// are not added to the 40.
TEST_F(GameplayController_Attempt, HomeBeforeTheEndGroundOnlyRaisesTheHighScore) {
  holder->coins = 40;
  holder->highScore = 100;
  GameplayController* gc = Play(6);
  gc->coins = 8;
  gc->playerScore = 135;
  gc->BackToHomeButton();
  EXPECT_EQ(holder->highScore, 135);
  EXPECT_EQ(holder->coins, 40) << "the coins of an unfinished level are lost";
  // Loading the file afresh checks what is on disk, since the holder's fields alone would pass
  // even if nothing had been written.
  EXPECT_EQ(GameDataFile(data.path).Load()->getHighScore(), 135) << "the raise is saved";
  EXPECT_FALSE(LevelUnlocks::Store(*world).HasKey("levelAt"));
  EXPECT_NEAR(SecondsUntil([&] { return world->activeSceneIndex() == 0; }), 1.75, 2.5 * kFrame);
  EXPECT_EQ(shop->finishCalls, 0);
}

// With lvlf set, the same button also banks and unlocks: 40 + 8 = 48 coins, and levelAt becomes 6
// + 1 = 7. The stored high score of 1000 exceeds 135 so that only these two change.
TEST_F(GameplayController_Attempt, HomeAfterTheEndGroundBanksCoinsAndUnlocksTheNextLevel) {
  holder->coins = 40;
  holder->highScore = 1000;
  GameplayController* gc = Play(6);
  gc->coins = 8;
  gc->playerScore = 135;
  Player::instance->lvlf = true;
  gc->BackToHomeButton();
  EXPECT_EQ(holder->highScore, 1000) << "a lower score leaves the high score";
  EXPECT_EQ(holder->coins, 48);
  EXPECT_EQ(GameDataFile(data.path).Load()->getCoins(), 48);
  EXPECT_EQ(LevelUnlocks::Get(*world), 7);
  // SecondsUntil gives -1 when ten seconds pass without the condition holding, so this asserts
  // only that the menu is reached, not when.
  EXPECT_NE(SecondsUntil([&] { return world->activeSceneIndex() == 0; }), -1);
}

TEST_F(GameplayController_Attempt, HomeOnLevel32AlwaysAsksTheShopForTheFinishPanel) {
  for (bool finished : {false, true}) {
    SCOPED_TRACE(finished);
    // The stored value survives scene loads, so it is put back to 32 before each pass. Only the
    // finished pass may move it to 33.
    LevelUnlocks::Store(*world).SetInt("levelAt", 32);
    GameplayController* gc = Play(32);
    Player::instance->lvlf = finished;
    gc->BackToHomeButton();
    // The shop is kept across loads and its counter adds up over both passes, hence the
    // difference. It is read after the button press, so the call has to come during the frames
    // that lead to the menu.
    const int before = shop->finishCalls;
    ASSERT_NE(SecondsUntil([&] { return world->activeSceneIndex() == 0; }), -1);
    EXPECT_EQ(shop->finishCalls, before + 1);
    EXPECT_EQ(LevelUnlocks::Get(*world), finished ? 33 : 32);
  }
}

// Focus loss is a one-way trigger: it pauses, but regaining focus changes nothing, and only
// ResumeGame restores the time scale.
TEST_F(GameplayController_Attempt, LosingTheFocusPausesAsThePauseButtonDoes) {
  GameplayController* gc = Play(2);
  world->SetApplicationFocus(false);
  EXPECT_TRUE(gc->isGamePaused);
  EXPECT_TRUE(Named("PausePanel")->activeSelf());
  EXPECT_FLOAT_EQ(world->clock().timeScale(), 0.0f);
  world->SetApplicationFocus(true);
  Frames(10);
  EXPECT_TRUE(gc->isGamePaused) << "coming back does not resume: the player does";
  EXPECT_FLOAT_EQ(world->clock().timeScale(), 0.0f);
  gc->ResumeGame();
  EXPECT_FLOAT_EQ(world->clock().timeScale(), 1.0f);

  // A finished level has its pause button switched off: focus comes and goes without a panel.
  Find<Button>("PauseButton")->SetInteractable(false);
  // The game was resumed above, so a false isGamePaused here means that this focus loss was
  // ignored because the pause button is not interactable.
  world->SetApplicationFocus(false);
  EXPECT_FALSE(gc->isGamePaused);
  EXPECT_FALSE(Named("PausePanel")->activeSelf());
}

TEST_F(GameplayController_Attempt, HomeOnThePausePanelGoesHome) {
  GameplayController* gc = Play(2);
  gc->PauseGame();
  gc->BackToHomeButton();
  EXPECT_FALSE(gc->isGamePaused);
  // The scale has to be back at 1 when the call returns; at 0, a wait in scaled time would never
  // run out and the menu would not load.
  EXPECT_FLOAT_EQ(world->clock().timeScale(), 1.0f);
  EXPECT_NEAR(SecondsUntil([&] { return world->activeSceneIndex() == 0; }), 1.75, 2 * kFrame);
}

// Two rules are covered: a later controller does not take over the static instance, neither by
// starting nor by calling CreateInstance, and selectedPlayer is used as an index into the
// controller's character templates.
TEST_F(GameplayController_Attempt, InstanceStaysOnTheFirstControllerAndSpawnsTheSelectedCharacter) {
  GameplayController* gc = Play(2);
  GameplayController* other = world->Spawn("Second")->AddComponent<GameplayController>();
  Frames(1);
  EXPECT_TRUE(GameplayController::instance.Is(gc));
  other->CreateInstance();
  EXPECT_TRUE(GameplayController::instance.Is(gc)) << "CreateInstance only fills a missing instance";
  other->setHasLevelBegan(true);
  EXPECT_TRUE(other->hasLevelBegan);

  // Index 1 picks the second template, whose object is named HeroOne and placed at (3, 4); the
  // template leaves out z, which comes out as 0.
  holder->selectedPlayer = 1;
  gc->InitializeBricksAndPlayer();
  GameObject* hero = world->Find("HeroOne");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->transform().position(), Vec3(3, 4, 0)) << "where the template itself places it";
  EXPECT_EQ(world->Find("HeroZero"), nullptr);
  holder->selectedPlayer = 7;  // no such template: nothing is spawned
  // The scene lists two templates, so 7 is out of range. Comparing the object count before and
  // after catches a spawn under whatever name.
  const std::size_t objects = world->AllObjects().size();
  gc->InitializeBricksAndPlayer();
  EXPECT_EQ(world->AllObjects().size(), objects);
}

TEST_F(GameplayController_Attempt, UIManagerButtonsOnlyChangeTheScene) {
  Play(9);
  UIManager* buttons = world->Spawn("Buttons")->AddComponent<UIManager>();
  world->clock().SetTimeScale(0.5f);
  // The active index is 9 before and after, so it cannot prove a reload. The Buttons object was
  // spawned at run time and is not in the scene file, so its disappearance does.
  buttons->Restart();
  Frames(1);
  EXPECT_EQ(world->activeSceneIndex(), 9);
  EXPECT_EQ(world->Find("Buttons"), nullptr) << "the level was loaded again";
  EXPECT_EQ(world->clock().timeScale(), 0.5f) << "the time scale is left alone";

  Frames(1);  // the reloaded level starts (its character resets the time scale)
  buttons = world->Spawn("Buttons")->AddComponent<UIManager>();
  world->clock().SetTimeScale(0.5f);
  const int clicks = Find<AudioSource>("Click")->plays;
  buttons->Home();
  // This must be checked before the next frame: the menu scene has no Click object, so after the
  // load Find would return null.
  EXPECT_EQ(Find<AudioSource>("Click")->plays, clicks) << "no sound";
  Frames(1);
  EXPECT_EQ(world->activeSceneIndex(), 0);
  EXPECT_EQ(world->clock().timeScale(), 0.5f);
}

// A reload must remember the file the scene came from. Going by build number fails for
// custom.json, and going by name would load the listed level4 in place of this one.
TEST_F(GameplayController_Attempt, ASceneLoadedByPathReloadsFromThatFile) {
  // Outside the build list (no build number), and one that shares a listed scene's name.
  std::filesystem::create_directories(assets.path / "elsewhere");
  for (const char* file : {"custom.json", "level4.json"}) {
    SCOPED_TRACE(file);
    nlohmann::json scene = testing::LevelScene(4);
    // The rest of the content equals the listed level 4, so this extra object is what tells the
    // two files apart after a reload.
    scene["objects"].push_back({{"name", "OnlyInThisFile"}});
    Write(std::string("elsewhere/") + file, scene);
    const std::string path = (assets.path / "elsewhere" / file).string();
    // The frames field is how long each way may take: one frame for the immediate loads, and 120
    // frames, or 2 seconds, for a death, whose reload comes after 1.75.
    struct Way { const char* what; std::function<void(GameplayController&)> reload; int frames; };
    const Way ways[] = {
        {"UIManager.Restart", [&](GameplayController&) { world->Spawn("B")->AddComponent<UIManager>()->Restart(); }, 1},
        {"the restart button", [](GameplayController& gc) { gc.RestartCurrentLevelButton(); }, 1},
        {"a death", [](GameplayController& gc) { gc.PlayerDied(); }, 120},
    };
    for (const Way& way : ways) {
      SCOPED_TRACE(way.what);
      // Each way begins with a direct load of the file, so it does not depend on the previous way
      // having reloaded correctly.
      world->LoadSceneNow(path);
      Frames(1);
      GameplayController* gc = GameplayController::instance.Get();
      ASSERT_NE(gc, nullptr);
      way.reload(*gc);
      Frames(way.frames);
      EXPECT_EQ(world->activeSceneFile(), path);
      EXPECT_NE(world->Find("OnlyInThisFile"), nullptr) << "the same file again, not another scene";
    }
  }
}

/// Runs RealTimeDelay on a component and notes when it ended.
class Waiter : public Component {
 public:
  // Stays at -1 while the wait is running, so a test can tell a pending wait from a finished one.
  double endedAt = -1;
  void Wait(float seconds) { StartSequence(Run(seconds)); }
  Sequence Run(float seconds) {
    co_await RealTimeDelay::WaitForRealSeconds(seconds);
    endedAt = world().clock().realtimeSinceStartup();
  }
};

TEST_F(GameplayController_Attempt, RealTimeWaitIgnoresTheTimeScale) {
  Waiter* w = world->Spawn("Waiter")->AddComponent<Waiter>();
  world->clock().SetTimeScale(0);
  const double start = world->clock().realtimeSinceStartup();
  w->Wait(0.2f);
  EXPECT_EQ(w->endedAt, -1);
  // 30 frames are 0.5 seconds, more than the 0.2 waited. The end time is noted by the sequence
  // itself, so the extra frames do not blur the measurement.
  Frames(30);
  EXPECT_GE(w->endedAt - start, 0.2);
  EXPECT_LT(w->endedAt - start, 0.2 + 1.5 * kFrame) << "it ends on the first frame past its time";

  w->endedAt = -1;
  w->Wait(0.0f);
  // No frame runs between Wait and this check, so a zero wait has to finish inside the call that
  // starts it.
  EXPECT_EQ(w->endedAt, world->clock().realtimeSinceStartup()) << "no time left: it ends at its first step";
}

}  // namespace
}  // namespace tether
