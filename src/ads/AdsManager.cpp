/*
 * Joins two moments that may lie far apart: the press that asks for a video and the report of how
 * it ended. DisplayVideoAD raises a flag on the level controller or the menu and then asks the
 * service to show the placement; OnAdFinished looks again for a player to decide which of the two
 * pays. Awake must run before Start, which hands the settings read there to the service.
 */
#include "ads/AdsManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Assets.h"
#include "platform/scene/TypeRegistry.h"
#include "player/Player.h"
#include "progress/GameController.h"
#include "progress/GameplayController.h"
#include "progress/LevelScore.h"
#include "ui/MainMenu.h"

namespace tether {

namespace {
bool PlayerExists() { return Player::instance.Exists(); }
}  // namespace

void AdsManager::Awake() {
  const AdSettings settings = AdSettings::FromProject(world().assets());
  GooglePlay_ID = settings.gameId;
  TestMode = settings.testMode;
}

void AdsManager::Start() {
  // The service holds this listener only as long as this component lives: a report that comes
  // after its scene is gone never reaches it.
  AdService& ads = AdService::Of(world());
  // Registered before Initialize, so that a report made during initialization already has its
  // listener.
  ads.AddListener(*this, *this);
  ads.Initialize(GooglePlay_ID, TestMode);
}

void AdsManager::DisplayVideoAD() {
  if (PlayerExists()) {
    if (GameplayController* level = GameplayController::instance.Get()) level->clicked = true;
  } else if (MainMenu* menu = MainMenu::instance.Get()) {
    // Raised before Show, because OnAdFinished pays in the menu only if it finds this flag set.
    menu->rewardClicked = true;
  }
  AdService::Of(world()).Show(myPlacementId);
}

void AdsManager::OnAdReady(const std::string&) {}
void AdsManager::OnAdError(const std::string&) {}
void AdsManager::OnAdStarted(const std::string&) {}

void AdsManager::OnAdFinished(const std::string&, ShowResult result) {
  // Counted before the result is looked at, so failed and skipped videos are included.
  ++finishedReports_;
  switch (result) {
    case ShowResult::Failed:
      Log::Warning("The ad did not finish due to an error.");
      return;
    case ShowResult::Skipped:
      Log::Warning("You DONT Get A Reward");
      return;
    case ShowResult::Finished:
      break;
  }
  if (PlayerExists()) {
    Log::Info("You Get A Reward");
    if (GameplayController* level = GameplayController::instance.Get()) level->VideoADCompleted();
    return;
  }
  // In the menu the flag is consumed by the first report that finds it: a showing reported to
  // several managers, or reported twice, pays once.
  MainMenu* menu = MainMenu::instance.Get();
  if (!menu || !menu->rewardClicked) return;
  menu->rewardClicked = false;
  Log::Info("Reward");
  // The flag is already down here: without a GameController no coins are added, though the sound
  // still plays.
  if (GameController* holder = GameController::instance.Get()) {
    // A balance of 50 becomes 80, and Save follows the addition so that it sees the new amount.
    holder->coins = WrappingAdd(holder->coins, kMenuReward);
    holder->Save();
  }
  if (AudioSource* sound = menu->adSound.Get()) sound->Play();
}

TETHER_REGISTER(AdsManager, "AdsManager",
                .About("The game identifier and test mode come from the project settings (`ads`) and show in the dump "
                       "only.")
                .Field("myPlacementId", &AdsManager::myPlacementId)
                .Doc("the rewarded placement shown")
                    .State("GooglePlay_ID", &AdsManager::GooglePlay_ID)
                    .State("TestMode", &AdsManager::TestMode)
                    .State("finishedReports", &AdsManager::finishedReports_)
                    .Operation("DisplayVideoAD", &AdsManager::DisplayVideoAD));

}  // namespace tether
