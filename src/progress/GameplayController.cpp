/*
 * Runs one attempt at a level, from its start to the order for the next scene. Buttons, hazards
 * and the level's end call plain methods that change state at once and start sequences for
 * whatever has to wait; those fire the closing transition, wait, then order a load. After a win,
 * LevelCompleted shows the panel, PerfectPanelDisable banks the coins and NextLevel picks the way
 * on. The attempt's lives, score and coins are kept here, while GameController holds the totals
 * they are copied or added to. A demonstration uses the same controller but banks nothing and adds
 * no death to the streak.
 */
#include "progress/Achievements.h"
#include "progress/GameplayController.h"

#include <string>

#include "camera/CameraShakeController.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Assets.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "platform/scene/LevelFacts.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/system/Demonstration.h"
#include "platform/core/World.h"
#include "player/Player.h"
#include "progress/GameController.h"
#include "progress/LevelScore.h"
#include "progress/LevelUnlocks.h"
#include "progress/RealTimeDelay.h"
#include "progress/RunRecorder.h"
#include "ui/ShopSystem.h"

namespace tether {

Instance<GameplayController> GameplayController::instance;

namespace {

// Both waits run on scaled time: at time scale 0 they never end, so a method that starts such a
// sequence from the pause panel must set the clock running first.
constexpr float kTransitionSeconds = 1.25f;  // the closing transition, scaled
constexpr float kBeforeTransitionSeconds = 0.5f;
constexpr float kHitShake = 0.4f;            // length (s) and power of the absorbed-hit shake

// This helper and the ones after it do nothing when their target is absent, so a scene may leave
// out a panel, text, sound or the camera shake.
void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get()) o->SetActive(shown);
}

void SetTextOf(const Ref<Text>& text, const std::string& value) {
  if (Text* t = text.Get()) t->SetText(value);
}

void Play(const Ref<AudioSource>& source) {
  if (AudioSource* s = source.Get()) s->Play();
}

void Shake() {
  if (CameraShakeController* shake = CameraShakeController::instance.Get()) shake->StartShake(kHitShake, kHitShake);
}

void SetScale(const Ref<Text>& text, float s) {
  if (Text* t = text.Get()) t->transform().SetLocalScale({s, s, s});
}

}  // namespace

// --- One attempt ---------------------------------------------------------------------------------

void GameplayController::Start() {
  if (!instance.Exists()) instance = this;
  InitializeGameplayController();
  // The build index after this scene's: in scene 4 it is 5. It serves both as the scene to load
  // and as the value the unlocks are raised to.
  nextSceneCount = world().activeSceneIndex() + 1;
  // Kept for the attempt because the coin counter and its pulse go by it; decisions about dying,
  // banking and moving on ask Demonstration::Running afresh.
  demonstration = Demonstration::Running(world());
  SetShown(demoBanner, demonstration);
  SetShown(deathPanel, false);
}

void GameplayController::Update() {
  UpdateGameplayController();
  // The player tapped during the demonstration: their attempt starts again.
  if (Demonstration::Running(world()) && Demonstration::Of(world()).interrupted) {
    Log::Info("the player took over from the demonstration");
    EndDemonstration();
  }
}

void GameplayController::OnApplicationFocus(bool hasFocus) {
  if (hasFocus || isGamePaused) return;
  const Button* button = pauseBtn.Get();
  // LevelCompleted switches the button off, so losing the focus then cannot put the pause panel
  // over the finished level. With no button assigned the level still pauses.
  if (button && (!button->interactable || !button->IsActiveAndEnabled())) return;
  PauseGame();
}

void GameplayController::InitializeGameplayController() {
  // One life per attempt, so the first hit that nothing absorbs brings it to 0. The coins are not
  // reset here, which lets a scene's preset count survive.
  playerLives = 1;
  playerScore = 0;
  if (GameController* gc = GameController::instance.Get()) {
    gc->currentScore = 0;
    gc->currentLives = playerLives;
  }
  SetTextOf(coinsText, CountText(ShownCoins()));
}

// Rewritten every frame, so code that changes `coins` need not touch the text.
void GameplayController::UpdateGameplayController() { SetTextOf(coinsText, CountText(ShownCoins())); }

// A demonstration banks nothing, so the counter does not count what its pilot takes.
int GameplayController::ShownCoins() const { return demonstration ? 0 : coins; }

void GameplayController::PlayerDied() {
  // The character's flags stay readable after Damage destroyed it; repeated reports then still
  // cost a life each, as nothing guards against them.
  Player* player = Player::instance.Last();
  // Protections are tried in a fixed order and one report uses up one at most: with both a shield
  // and a mega dash, the first hit clears the shield and the second the dash. ULT comes last and
  // is not cleared here, so it absorbs hit after hit while it lasts.
  if (player && player->isShield) {
    Shake();
    player->isShield = false;
    SetShown(player->shield, false);
    return;
  }
  if (player && player->megaDash) {
    Shake();
    player->megaDash = false;
    return;
  }
  if (player && player->isUlt) {
    Shake();
    return;
  }
  --playerLives;
  Achievements::Died(world());
  if (GameController* gc = GameController::instance.Get()) {
    gc->currentLives = playerLives;
    gc->currentScore = playerScore;
  }
  // Get() here, unlike Last() above, so a repeated report does not damage a character that is
  // already gone.
  if (Player* alive = Player::instance.Get()) alive->Damage();
  if (Demonstration::Running(world())) {
    // The pilot failed: nothing to show; the player goes on.
    Log::Warning("the demonstration ended in a death");
    // Returning before the streak is touched keeps the pilot's death from counting as one of the
    // player's.
    EndDemonstration();
    return;
  }
  // A death may be reported more than once; the streak counts attempts.
  GameController* holder = GameController::instance.Get();
  if (holder && !deathCounted_) holder->deathStreak.Died(world().activeSceneName());
  deathCounted_ = true;
  // The streak is raised before this starts, so the offer checked half a second later takes this
  // death into account.
  StartSequence(DelayReload());
}

Sequence GameplayController::DelayReload() {
  co_await WaitForSeconds{kBeforeTransitionSeconds};
  if (OffersDemonstration()) {
    // Stuck: the level waits for the player's choice on the death panel.
    SetShown(deathPanel, true);
    co_return;
  }
  // Inline rather than awaiting ReloadAfterTransition: a nested sequence would allocate its frame
  // in the middle of play.
  FireEnd();
  // Together with the first wait, the reload comes 1.75 scaled seconds after the death.
  co_await WaitForSeconds{kTransitionSeconds};
  world().ReloadScene();
}

Sequence GameplayController::ReloadAfterTransition() {
  FireEnd();
  co_await WaitForSeconds{kTransitionSeconds};
  world().ReloadScene();
}

void GameplayController::PauseGame() {
  PlayClick();
  SetShown(pauseShowMeButton, OffersDemonstration());
  SetShown(pausePanel, true);
  isGamePaused = true;
  // Scale 0 also holds any transition wait already under way, while the waits made through
  // RealTimeDelay run on.
  world().clock().SetTimeScale(0);
}

void GameplayController::ResumeGame() {
  PlayClick();
  isGamePaused = false;
  SetShown(pausePanel, false);
  world().clock().SetTimeScale(1);
}

void GameplayController::RestartCurrentLevelButton() {
  PlayClick();
  // The attempt's coins are dropped, not banked. No transition plays either: the reload is ordered
  // at once.
  coins = 0;
  if (GameController* gc = GameController::instance.Get()) {
    gc->currentLives = playerLives;
    gc->currentScore = playerScore;
  }
  world().ReloadScene();
  // Pressed on the pause panel, this finds time stopped, and Start does not set it running again.
  world().clock().SetTimeScale(1);
}

void GameplayController::BackToHomeButton() {
  PlayClick();
  // Pressed on the pause panel, home still means home: the transition's scaled waits need time
  // to run, as a restart sets it running.
  if (isGamePaused) {
    isGamePaused = false;
    world().clock().SetTimeScale(1);
  }
  if (GameController* gc = GameController::instance.Get()) {
    gc->currentScore = playerScore;
    // Saves here just for a new record; banking below does its own save.
    if (gc->highScore < gc->currentScore) {
      gc->highScore = gc->currentScore;
      gc->Save();
    }
    const Player* player = Player::instance.Last();
    // Without `lvlf` the attempt's coins are lost and nothing is unlocked. With it, BankCoins
    // still adds nothing if the finish panel has already banked them.
    if (player && player->lvlf) {
      BankCoins();
      LevelUnlocks::Raise(world(), nextSceneCount);
    }
  }
  StartSequence(DelayHomeReload());
}

Sequence GameplayController::DelayHomeReload() {
  co_await WaitForSeconds{kBeforeTransitionSeconds};
  FireEnd();
  co_await WaitForSeconds{kTransitionSeconds};
  // Leaving level 32 by the home button gives the shop the same Finish call as YouDidIt does. The
  // controller may have gone during the waits, hence the IsDestroyed test.
  if (LevelNumber() == 32 && !IsDestroyed()) {
    if (ShopSystem* shop = ShopSystem::instance.Get()) shop->Finish();
  }
  world().LoadScene(0);
}

// Unlike PlayerDied, this skips the protections, the lives and the death streak and goes straight
// to the delayed reload or the offer.
void GameplayController::Die() { StartSequence(DelayReload()); }

void GameplayController::CreateInstance() {
  if (!instance.Exists()) instance = this;
}

void GameplayController::InitializeBricksAndPlayer() {
  const GameController* gc = GameController::instance.Last();
  const int index = gc ? gc->selectedPlayer : 0;
  // With no holder the index is 0, the first template. An index outside the list or an empty entry
  // creates no character at all.
  if (index < 0 || index >= static_cast<int>(players.size()) || players[index].empty()) return;
  world().Instantiate(players[index].name);
}

void GameplayController::setHasLevelBegan(bool value) { hasLevelBegan = value; }

// Static, so callers need no controller of their own; when none is alive the answer is false.
bool GameplayController::Paused() {
  const GameplayController* gc = instance.Get();
  return gc && gc->isGamePaused;
}

// --- Completion ----------------------------------------------------------------------------------

Sequence GameplayController::LevelCompleted() {
  // Done before the demonstration check, so the recorder is finished for a pilot's run too.
  if (RunRecorder* recorder = RunRecorder::instance.Get()) recorder->Finish();
  if (Demonstration::Running(world())) {
    co_await DemonstrationFinished();
    co_return;
  }
  if (GameController* gc = GameController::instance.Get()) gc->deathStreak.Finished();
  if (Button* b = pauseBtn.Get()) b->SetInteractable(false);
  // With currentLevel 4, index 5 is marked. The count is widened before 1 is added so that the sum
  // cannot overflow an int, and a mark outside the list is dropped. NextLevel moves currentLevel
  // on later, so this must use the value from before that.
  if (GameController* gc = GameController::instance.Get(); gc && gc->levels) {
    // The mark goes by the transitions made in this run, not by the level number.
    const long long mark = static_cast<long long>(gc->currentLevel) + 1;
    if (mark >= 0 && mark < static_cast<long long>(gc->levels->size())) (*gc->levels)[mark] = true;
  }
  // Runs beside this sequence: the panel shows after 0.2 real seconds and the stars after 0.6.
  StartSequence(WinSoundDelay());
  // Taken before a video can double the coins; the doubling changes the coins but leaves this
  // score as it is.
  playerScore = LevelScore(coins);
  Achievements::LevelFinished(world(), LevelNumber());
  co_await RealTimeDelay::WaitForRealSeconds(0.2f);
  SetShown(levelFinishedPanel, true);
  if (Player* player = Player::instance.Get()) player->canGo = true;
  SetTextOf(showScoreAtTheEndOfLevelText, "High Score: " + CountText(playerScore));
  SetTextOf(endLvlcoinsText, "Coins: " + CountText(coins));
}

void GameplayController::LvlCompleted() { StartSequence(LevelCompleted()); }

Sequence GameplayController::WinSoundDelay() {
  Play(winSound);
  co_await RealTimeDelay::WaitForRealSeconds(0.6f);
  SetShown(threeStars, true);
}

void GameplayController::PerfectPanelDisable() {
  // Marks the coins as handed over: VideoADCompleted then refuses a new doubling, and a Delay
  // already waiting pays its extra half straight to the balance.
  canGo = true;
  PlayClick();
  SetShown(levelFinishedPanel, false);
  SetShown(threeStars, false);
  BankCoins();
}

void GameplayController::BankCoins() {
  GameController* gc = GameController::instance.Get();
  // The finish panel and the home button can both ask, and the second call stops here. Without a
  // holder the flag stays clear, so a later call can still bank.
  if (!gc || coinsBanked_ || Demonstration::Running(world())) return;
  coinsBanked_ = true;
  // Adding with wrap-around avoids signed overflow, which is undefined behaviour in C++.
  gc->coins = WrappingAdd(gc->coins, coins);
  Log::Info(std::to_string(coins) + " coins banked");
  gc->Save();
}

void GameplayController::NextLevel() {
  // Leaves before the score, the level count and the milestone flags are touched.
  if (Demonstration::Running(world())) return;  // a demonstration leads nowhere
  GameController* gc = GameController::instance.Get();
  if (gc) {
    gc->currentScore = playerScore;
    gc->currentLives = playerLives;
    if (gc->highScore < gc->currentScore) {
      gc->highScore = gc->currentScore;
      gc->Save();
    }
    // After a mark for every level the count stays on the last one and the exit still leads on.
    gc->currentLevel = NextTransitionCount(gc->currentLevel, gc->levels ? gc->levels->size() : 0);
  }
  const int level = LevelNumber();
  // At most one flag is set per call, and levels without a milestone set none. The flags stay on
  // this controller, where the shop reads them after the scene is gone.
  switch (MilestoneFlag(level)) {
    case 1: reached1 = true; break;
    case 2: reached2 = true; break;
    case 3: reached3 = true; break;
    case 4: reached4 = true; break;
    case 5: reached5 = true; break;
    case 6:
      reached6 = true;
      if (gc) gc->reached = true;
      StartSequence(YouDidIt());
      break;
    default: break;
  }
  // A shop milestone leads to the menu and the shop's lock in place of the next level.
  if (IsShopMilestone(level)) {
    StartSequence(Lock());
  } else {
    // Both sequences wait 1.25 scaled seconds. In scene 32 this one then raises the unlock and
    // stops without ordering a load, which leaves YouDidIt's return to the menu as the sole order.
    StartSequence(DelayNextLevel());  // level 32 runs it beside YouDidIt
  }
}

Sequence GameplayController::DelayNextLevel() {
  FireEnd();
  co_await WaitForSeconds{kTransitionSeconds};
  if (world().activeSceneIndex() == 32) {
    Log::Info("you win");
    // The whole game is won: the save records it as the home button after the last end
    // ground does (33), so that a run through Continue and one through home agree.
    LevelUnlocks::Raise(world(), nextSceneCount);
    co_return;
  }
  LoadSceneOrMenu(nextSceneCount);
  // The load ordered above happens at the end of the frame, so this still runs on a live
  // controller. The unlock is raised even when there was no such scene and the menu was chosen.
  LevelUnlocks::Raise(world(), nextSceneCount);
}

Sequence GameplayController::Lock() {
  Log::Info("Lock");
  FireEnd();
  co_await WaitForSeconds{kTransitionSeconds};
  world().LoadScene(0);
  // The load happens at the end of the frame: this controller is still here to hand over.
  if (!IsDestroyed()) {
    if (ShopSystem* shop = ShopSystem::instance.Get()) shop->FirstLock();
  }
  // Raised with or without a shop to lock, so the level after the milestone is opened although the
  // player is sent to the menu.
  LevelUnlocks::Raise(world(), nextSceneCount);
}

// Raises no unlock itself; the DelayNextLevel started beside it does that.
Sequence GameplayController::YouDidIt() {
  FireEnd();
  co_await WaitForSeconds{kTransitionSeconds};
  world().LoadScene(0);
  if (!IsDestroyed()) {
    if (ShopSystem* shop = ShopSystem::instance.Get()) shop->Finish();
  }
}

void GameplayController::VideoADCompleted() {
  // A report counts only after the video button was pressed.
  if (!clicked) return;
  clicked = false;  // a second report for the same video finds it cleared
  // A level's coins double once: more videos would only grow them until they wrapped into a
  // negative balance. A report that arrives after the coins were banked changes nothing.
  if (coinsDoubled || canGo) return;
  // Set here and not in Delay: the coins change a quarter of a second later, and another press and
  // report in that gap would otherwise start a second doubling.
  coinsDoubled = true;
  StartSequence(Delay());
}

Sequence GameplayController::Delay() {
  // Real time, so the doubling arrives whatever the time scale is.
  co_await RealTimeDelay::WaitForRealSeconds(0.25f);
  // With 30 coins, Continue has banked 30; adding 30 more brings the balance up by 60, the same as
  // doubling first.
  if (canGo) {
    // Continue was pressed while the doubling waited: the coins went to the balance undoubled,
    // so the added half follows them there.
    if (GameController* gc = GameController::instance.Get()) {
      gc->coins = WrappingAdd(gc->coins, coins);
      gc->Save();
    }
  }
  // Must follow the branch above, which needs the undoubled count. When Continue has not been
  // pressed yet, this is the whole effect, and BankCoins later adds the doubled number.
  coins = DoubledCoins(coins);
  SetTextOf(endLvlcoinsText, "Coins: " + CountText(coins));
  Play(doubleCoinsSound);
  co_await ScalePulse(endLvlcoinsText);
}

// The counter stays at 0 during a demonstration, so there is no gain to pulse for.
void GameplayController::CoinAniamtion() {
  if (!demonstration) StartSequence(ScalePulse(coinsText));
}

// The reference is taken by value because the sequence outlives the call that starts it; a C++
// reference parameter could dangle after the first wait.
Sequence GameplayController::ScalePulse(Ref<Text> text) {
  // The steps of PulseRisingScales() and PulseFallingScales(), walked without building them.
  for (float s = 1.0f; s <= kPulsePeak; s += kPulseStep) {
    SetScale(text, s);
    co_await EndOfFrame{};
  }
  // Float steps need not land on the peak exactly, so it is set outright before the fall begins.
  SetScale(text, kPulsePeak);
  for (float s = kPulsePeak; s >= 1.0f; s -= kPulseStep) {
    SetScale(text, s);
    co_await EndOfFrame{};
  }
  // Ends at exactly 1, or a leftover fraction of a step would keep the text slightly enlarged.
  SetScale(text, 1.0f);
}

// --- Helpers -------------------------------------------------------------------------------------

void GameplayController::PlayClick() { Play(clickSound); }

// Just starts the animation. It neither waits nor loads, so the sequences wait kTransitionSeconds
// themselves before they order a scene.
void GameplayController::FireEnd() {
  if (Animator* a = sceneTransitionan.Get()) a->SetTrigger("End");
}

int GameplayController::LevelNumber() const {
  return LevelFacts::Number();
}

// With 33 scenes in the list, index 32 loads and 33 goes to scene 0, the menu. This is what ends a
// run past the last scene.
void GameplayController::LoadSceneOrMenu(int buildIndex) {
  const int sceneCount = static_cast<int>(world().assets().project().scenes.size());
  world().LoadScene(buildIndex >= 0 && buildIndex < sceneCount ? buildIndex : 0);
}

// `coinsBanked_` and `deathCounted_` are not registered, so they begin as false in each new
// controller. `players` is private and is reached through the Registration friend declared in the
// header.
TETHER_REGISTER(GameplayController, "GameplayController",
                .About("The sequences' progress is not kept in scenes.")
                .Field("playerLives", &GameplayController::playerLives)
                .Field("playerScore", &GameplayController::playerScore)
                .Field("coins", &GameplayController::coins)
                .Field("nextSceneCount", &GameplayController::nextSceneCount)
                .Field("canGo", &GameplayController::canGo)
                .Field("clicked", &GameplayController::clicked)
                .State("coinsDoubled", &GameplayController::coinsDoubled)
                .Field("reached1", &GameplayController::reached1)
                .Field("reached2", &GameplayController::reached2)
                .Field("reached3", &GameplayController::reached3)
                .Field("reached4", &GameplayController::reached4)
                .Field("reached5", &GameplayController::reached5)
                .Field("reached6", &GameplayController::reached6)
                .Field("isGamePaused", &GameplayController::isGamePaused)
                .Field("hasLevelBegan", &GameplayController::hasLevelBegan)
                .Field("coinsText", &GameplayController::coinsText)
                .Field("pausePanel", &GameplayController::pausePanel)
                .Field("sceneTransitionan", &GameplayController::sceneTransitionan)
                .Field("clickSound", &GameplayController::clickSound)
                .Field("players", &GameplayController::players)
                .Doc("the character templates")
                .Field("levelFinishedPanel", &GameplayController::levelFinishedPanel)
                .Field("threeStars", &GameplayController::threeStars)
                .Field("showScoreAtTheEndOfLevelText", &GameplayController::showScoreAtTheEndOfLevelText)
                .Field("endLvlcoinsText", &GameplayController::endLvlcoinsText)
                .Field("pauseBtn", &GameplayController::pauseBtn)
                .Field("winSound", &GameplayController::winSound)
                .Field("doubleCoinsSound", &GameplayController::doubleCoinsSound)
                .Field("demoOfferDeaths", &GameplayController::demoOfferDeaths)
                .Doc("deaths in a row on the level before \"Show me\" is offered")
                .Field("deathPanel", &GameplayController::deathPanel)
                .Field("pauseShowMeButton", &GameplayController::pauseShowMeButton)
                .Field("demoBanner", &GameplayController::demoBanner)
                .State("demonstration", &GameplayController::demonstration)
                .Doc("this attempt is played by the app's pilot")
                .Operation("PlayerDied", &GameplayController::PlayerDied)
                .Operation("PauseGame", &GameplayController::PauseGame)
                .Operation("ResumeGame", &GameplayController::ResumeGame)
                .Operation("RestartCurrentLevelButton", &GameplayController::RestartCurrentLevelButton)
                .Operation("BackToHomeButton", &GameplayController::BackToHomeButton)
                .Operation("Die", &GameplayController::Die)
                .Operation("CreateInstance", &GameplayController::CreateInstance)
                .Operation("InitializeBricksAndPlayer", &GameplayController::InitializeBricksAndPlayer)
                .Operation("setHasLevelBegan", &GameplayController::setHasLevelBegan)
                .Operation("LvlCompleted", &GameplayController::LvlCompleted)
                .Operation("PerfectPanelDisable", &GameplayController::PerfectPanelDisable)
                .Operation("NextLevel", &GameplayController::NextLevel)
                .Operation("CoinAniamtion", &GameplayController::CoinAniamtion)
                .Operation("VideoADCompleted", &GameplayController::VideoADCompleted)
                .Operation("ShowMe", &GameplayController::ShowMe)
                .Operation("TryAgain", &GameplayController::TryAgain));

}  // namespace tether
