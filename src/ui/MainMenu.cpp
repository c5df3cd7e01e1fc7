/*
 * Runs the main menu: its sliding panels, level buttons, music switch, shop locks and short
 * messages. Start puts the clock back to normal speed, then sets the level buttons from the stored
 * progress. Menu buttons call the registered operations: the Open and Close pairs go through
 * Slide, while LevelSelect checks that the scene exists, starts the transition and leaves the load
 * to the Delay sequence. Update has one task, taking a message down when its time is up.
 */
#include "ui/MainMenu.h"

#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Assets.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/system/Analytics.h"
#include "platform/system/AppHost.h"
#include "platform/system/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/Achievements.h"
#include "progress/GameController.h"
#include "progress/LevelScore.h"
#include "progress/LevelUnlocks.h"
#include "ui/MusicManager.h"
#include "ui/ShopSystem.h"

namespace tether {

Instance<MainMenu> MainMenu::instance;

namespace {
// This helper and the two below skip a reference that gives no object, so a scene can leave such
// fields unset.
void Play(const Ref<AudioSource>& source) {
  if (AudioSource* s = source.Get()) s->Play();
}
void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get()) o->SetActive(shown);
}
void SetInteractable(const Ref<Button>& button, bool value) {
  if (Button* b = button.Get()) b->SetInteractable(value);
}
}  // namespace

void MainMenu::Start() {
  instance = this;
  // A level left from its pause panel hands over a stopped clock; the panels' tweens and the
  // wait before a level loads run on scaled time.
  world().clock().SetTimeScale(1);
  Analytics::Initialize();
  const GameController* gc = GameController::instance.Get();
  // There is no branch that hides these two, so before the end is reached they stay as the scene
  // has them.
  if (gc && gc->reached) {
    Show(finishPanel, true);
    Show(creditsButton, true);
  }
  const int levelAt = LevelAt();
  for (std::size_t i = 0; i < levelButtons.size(); ++i) {
    // Levels count from 1 and buttons from 0: with levelAt at 3, indices 0 to 2 stay open and
    // index 3, level 4, is locked.
    const bool locked = static_cast<int>(i) + 1 > levelAt;
    // Buttons up to "levelAt" keep the state the scene gives them.
    if (locked) SetInteractable(levelButtons[i], false);
    // The list of lock pictures may be shorter than the list of buttons.
    if (i < levelLocks.size()) Show(levelLocks[i], locked);
  }
  Achievements::MenuShown(world());
}

// The fallback of 1 leaves the first level open when no progress is stored.
int MainMenu::LevelAt() { return LevelUnlocks::Store(world()).GetInt(LevelUnlocks::kKey, 1); }

// Both moves last kSlideSeconds, and the delays alone set their order. The levels menu passes 0
// twice, so both panels move together; shop and settings delay the arriving panel by one slide, so
// it sets off as the leaving one comes to rest. On closing, the arriving panel is the main menu,
// so the delay changes sides.
void MainMenu::Slide(Vec2 mainTo, float mainDelay, const Ref<RectTransform>& other, Vec2 otherTo, float otherDelay) {
  Play(uiClick);
  if (RectTransform* m = mainMenu.Get()) Tween::MoveAnchored(*m, mainTo, kSlideSeconds).SetDelay(mainDelay);
  if (RectTransform* o = other.Get()) Tween::MoveAnchored(*o, otherTo, kSlideSeconds).SetDelay(otherDelay);
}

void MainMenu::OpenLevelsMenu() { Slide(kMainParked, 0, levelsMenu, kShown, 0); }
void MainMenu::CloseLevelsMenu() { Slide(kShown, 0, levelsMenu, kLevelsParked, 0); }

void MainMenu::OpenShopMenu() {
  Slide(kMainParked, 0, shopMenu, kShown, kSlideSeconds);
  check();  // at once, without waiting for the tweens
}
void MainMenu::CloseShopMenu() { Slide(kShown, kSlideSeconds, shopMenu, kShopParked, 0); }

void MainMenu::OpenSettingsMenu() { Slide(kMainParked, 0, settingsMenu, kShown, kSlideSeconds); }
void MainMenu::CloseSettingsMenu() { Slide(kShown, kSlideSeconds, settingsMenu, kSettingsParked, 0); }

void MainMenu::LevelSelect(std::string levelName) {
  // Levels are listed as they are made; a button of one that is not there yet says so and
  // leaves the menu as it is.
  if (!world().assets().HasScene(levelName)) {
    Log::Error("cannot open " + levelName + ": the scene is not in this build");
    ShowMessage("The level \"" + levelName + "\" is missing from the game's files: reinstalling the game brings it back.");
    return;
  }
  Play(levelClick);
  Show(sceneTransition, true);
  StartSequence(Delay(std::move(levelName)));
}

// Takes the name by value because the sequence outlives the call to LevelSelect: a reference
// parameter would dangle once the wait begins.
Sequence MainMenu::Delay(std::string levelName) {
  if (Animator* a = sceneTransitionan.Get()) a->SetTrigger("End");
  // Holds the load back so that the transition has time to play.
  co_await WaitForSeconds{kBeforeLoadSeconds};
  world().LoadScene(levelName);
}

// Without a text to write in, the box is not opened either. A new message replaces the one showing
// and starts the time afresh.
void MainMenu::ShowMessage(const std::string& message) {
  Text* text = messageText.Get();
  if (!text) return;
  text->text = message;
  if (GameObject* box = messageBox.Get()) box->SetActive(true);
  // Kept as a moment in real time, so the time scale does not change how long the message stays.
  messageShownUntil = world().clock().realtimeSinceStartup() + messageSeconds;
}

void MainMenu::Update() {
  // The message goes by itself; the menu stays usable while it shows (it blocks no clicks).
  GameObject* box = messageBox.Get();
  if (box && box->activeSelf() && world().clock().realtimeSinceStartup() >= messageShownUntil) box->SetActive(false);
}

// When a MusicManager exists its source is the answer even if that is empty; musicSource is
// consulted only without a manager.
AudioSource* MainMenu::Music() const {
  // The one music player of the run; a scene without one may name its own source.
  if (MusicManager* manager = MusicManager::instance.Get()) return manager->audioSource.Get();
  return musicSource.Get();
}

// Only the button that would change something stays usable: starting the music disables `on` and
// enables `off`, and StopMusic does the reverse. The buttons switch even when there is no source
// to play.
void MainMenu::PlayMusic() {
  Play(okay);
  if (AudioSource* m = Music()) m->Play();
  SetInteractable(on, false);
  SetInteractable(off, true);
}

void MainMenu::StopMusic() {
  Play(okay);
  if (AudioSource* m = Music()) m->Stop();
  SetInteractable(on, true);
  SetInteractable(off, false);
}

void MainMenu::Rate() {
  // The address is built by appending the id to kStoreLink, so without one there is no page to
  // open.
  if (storeAppId.empty()) {
    Log::Warning("no store page: the menu's storeAppId is not set");
    return;
  }
  const std::string url = std::string(kStoreLink) + storeAppId;
  if (!AppHost::Of(world()).OpenUrl(url)) Log::Warning("cannot open the store page " + url);
}

// On a desktop the app ends; a phone's host sends it to the background instead.
void MainMenu::QuitGame() { AppHost::Of(world()).Quit(); }

// Brings the shop in line with the GameController: locks first, then a save, then the coin count.
// OpenShopMenu calls it, so opening the shop also saves.
void MainMenu::check() {
  if (IsDestroyed()) return;
  GameController* gc = GameController::instance.Get();
  for (std::size_t i = 0; i < locks.size(); ++i) {
    // Lock i belongs to weapon i + 1, as weapon 0 has no lock here; `locks` must therefore stay
    // shorter than the weapon list. Without a controller every lock shows.
    const bool owned = gc && gc->Weapons()[i + 1];
    Show(locks[i], !owned);
  }
  if (!gc) return;
  gc->Save();
  if (ShopSystem* shop = shopp.Get()) {
    if (Text* t = shop->coinText.Get()) t->SetText(CountText(gc->coins));
  }
}

// Shows the same two objects as Start does once the end has been reached, without waiting for the
// menu to load again.
void MainMenu::FinishP() {
  Show(finishPanel, true);
  Show(creditsButton, true);
}

// The credits button stays visible, so closing the panel does not take the credits away.
void MainMenu::CloseFinishPanel() { Show(finishPanel, false); }

// The levelAt entry casts const away because LevelAt is not a const method.
TETHER_REGISTER(MainMenu, "MainMenu",
                .Field("mainMenu", &MainMenu::mainMenu)
                    .Field("levelsMenu", &MainMenu::levelsMenu)
                    .Field("shopMenu", &MainMenu::shopMenu)
                    .Field("settingsMenu", &MainMenu::settingsMenu)
                    .Field("sceneTransition", &MainMenu::sceneTransition)
                    .Field("sceneTransitionan", &MainMenu::sceneTransitionan)
                    .Field("finishPanel", &MainMenu::finishPanel)
                    .Field("creditsButton", &MainMenu::creditsButton)
                    .Field("locks", &MainMenu::locks)
                    .Field("shopp", &MainMenu::shopp)
                    .Doc("a ShopSystem object")
                    .Field("levelButtons", &MainMenu::levelButtons)
                    .Field("levelLocks", &MainMenu::levelLocks)
                    .Field("on", &MainMenu::on)
                    .Field("off", &MainMenu::off)
                    .Field("uiClick", &MainMenu::uiClick)
                    .Field("levelClick", &MainMenu::levelClick)
                    .Field("okay", &MainMenu::okay)
                    .Field("adSound", &MainMenu::adSound)
                    .Field("musicSource", &MainMenu::musicSource)
                    .Field("storeAppId", &MainMenu::storeAppId)
                    .Doc("the store page's app id")
                    .Field("rewardClicked", &MainMenu::rewardClicked)
                    .Field("messageBox", &MainMenu::messageBox)
                    .Doc("shown with a message to the player; it must not block clicks")
                    .Field("messageText", &MainMenu::messageText)
                    .Field("messageSeconds", &MainMenu::messageSeconds)
                    .Doc("real seconds a message shows")
                    .StateFn("levelAt", [](const MainMenu& m) { return const_cast<MainMenu&>(m).LevelAt(); })
                    .Operation("OpenLevelsMenu", &MainMenu::OpenLevelsMenu)
                    .Operation("CloseLevelsMenu", &MainMenu::CloseLevelsMenu)
                    .Operation("OpenShopMenu", &MainMenu::OpenShopMenu)
                    .Operation("CloseShopMenu", &MainMenu::CloseShopMenu)
                    .Operation("OpenSettingsMenu", &MainMenu::OpenSettingsMenu)
                    .Operation("CloseSettingsMenu", &MainMenu::CloseSettingsMenu)
                    .Operation("LevelSelect", &MainMenu::LevelSelect)
                    .Doc("opens the level scene of that name")
                    .Operation("PlayMusic", &MainMenu::PlayMusic)
                    .Operation("StopMusic", &MainMenu::StopMusic)
                    .Operation("Rate", &MainMenu::Rate)
                    .Operation("QuitGame", &MainMenu::QuitGame)
                    .Operation("check", &MainMenu::check)
                    .Operation("FinishP", &MainMenu::FinishP)
                    .Operation("CloseFinishPanel", &MainMenu::CloseFinishPanel));

}  // namespace tether
