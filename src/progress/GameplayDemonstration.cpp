// "Show me": after repeated deaths on a level the player may watch the app's pilot play it
// from its start; a demonstration keeps nothing and hands the level back when it ends.
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/system/Demonstration.h"
#include "progress/GameController.h"
#include "progress/GameplayController.h"
#include "progress/RealTimeDelay.h"

namespace tether {

bool GameplayController::OffersDemonstration() {
  const GameController* gc = GameController::instance.Get();
  return gc && demoOfferDeaths > 0 && gc->deathStreak.On(world().activeSceneName()) >= demoOfferDeaths &&
         Demonstration::Of(world()).available && !Demonstration::Running(world());
}

void GameplayController::ShowMe() {
  PlayClick();
  if (!OffersDemonstration() || !Demonstration::Of(world()).Start()) return;
  Log::Info("demonstration of " + world().activeSceneName());
  isGamePaused = false;
  coins = 0;
  world().clock().SetTimeScale(1);
  world().ReloadScene();
}

void GameplayController::TryAgain() {
  PlayClick();
  if (GameObject* panel = deathPanel.Get()) panel->SetActive(false);
  StartSequence(ReloadAfterTransition());
}

void GameplayController::EndDemonstration() {
  if (!Demonstration::Running(world())) return;
  Demonstration::Of(world()).Stop();
  Log::Info("demonstration over");
  isGamePaused = false;
  world().clock().SetTimeScale(1);
  world().ReloadScene();
}

Sequence GameplayController::DemonstrationFinished() {
  // No marks, panel or coins: the player sees the finish, then plays.
  Log::Info("the demonstration reached the finish");
  if (AudioSource* win = winSound.Get()) win->Play();
  co_await RealTimeDelay::WaitForRealSeconds(1.5f);
  EndDemonstration();
}

}  // namespace tether
