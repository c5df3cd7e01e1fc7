/*
 * Sells the five power-ups and opens menu panels after certain level wins. An item tap goes to
 * ItemButton, which opens the buy panel and gives its yes button a purchase only if RequirementMet
 * agrees. Purchase then updates the GameController's record, saves it and refreshes the menu.
 * FirstLock and Finish start short waits on this object, which survives scene loads if it is the
 * instance, and then act on whichever menu is current.
 */
#include "ui/ShopSystem.h"

#include <array>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/GameController.h"
#include "progress/GameplayController.h"
#include "progress/LevelScore.h"
#include "ui/MainMenu.h"

namespace tether {

Instance<ShopSystem> ShopSystem::instance;

namespace {
constexpr float kShopPanelDelay = 0.5f;    // after a milestone level, scaled seconds
constexpr float kFinishPanelDelay = 0.3f;  // after the last level, scaled seconds

// Order matters: element 0 is item 1, and the same item number indexes the holder's weapons. The
// two member pointers tie an item to its owned flag and its milestone flag, so the code below
// needs no case per item.
const std::array<ShopSystem::Item, ShopSystem::kItems> kItemTable{{
    {"Mega Dash", 300, 10, "Double Click to use the new Mega Dash to Destroy the Enemies. Buy Now?",
     &GameController::megaDashp, &GameplayController::reached1},
    {"Shield", 350, 15, "Use the Shield to Protect your self from the Enemies. Buy Now?", &GameController::shield,
     &GameplayController::reached2},
    {"Disappear", 400, 20, "Use it to Disappear and move forward. Buy Now?", &GameController::disappear,
     &GameplayController::reached3},
    {"Jetpack", 450, 25, "Use it to Fly and move forward. Buy Now?", &GameController::jetpack,
     &GameplayController::reached4},
    {"ULT", 500, 30, "Immortality.", &GameController::ult, &GameplayController::reached5},
}};
}  // namespace

// Item numbers start at 1. `at` throws for a number outside 1 to 5; 0 becomes a huge index after
// the cast and throws too.
const ShopSystem::Item& ShopSystem::ItemAt(int k) { return kItemTable.at(static_cast<std::size_t>(k - 1)); }

// For item 2 this gives "Win level 15 and collect 350 coins to unlock the Shield."
std::string ShopSystem::RequirementText(int k) {
  const Item& item = ItemAt(k);
  return "Win level " + std::to_string(item.milestoneLevel) + " and collect " + std::to_string(item.price) +
         " coins to unlock the " + item.name + ".";
}

void ShopSystem::Start() {
  // Only a shop that finds no living instance takes the role and is kept across loads.
  if (!instance.Exists()) {
    instance = this;
    world().DontDestroyOnLoad(gameObject());
  }
  // A later shop stays too: the buttons of its menu scene are bound to it.
  ShowCoins();
}

bool ShopSystem::RequirementMet(int k) {
  const GameController* gc = GameController::instance.Get();
  if (!gc) return false;
  const Item& item = ItemAt(k);
  // The level controller of the level played last, even though its scene is gone; none yet
  // in this run counts as not reached.
  const GameplayController* last = GameplayController::instance.Last();
  // The exact price is enough: Disappear at 400 fails with 399 coins and passes with 400. `last`
  // is tested before the member pointer reads through it.
  return gc->coins >= item.price && last && last->*item.reached;
}

void ShopSystem::ItemButton(int k) {
  GameController* gc = GameController::instance.Get();
  if (!gc) return;
  if (gc->Weapons()[static_cast<std::size_t>(k)]) return;  // owned: no panel
  if (GameObject* panel = buyPanel.Get()) panel->SetActive(true);
  Button* yes = yesBtn.Get();
  // Every action goes, the scene's bound ones as well as those of earlier taps.
  if (yes) {
    // Without the clearing, tapping Mega Dash and then Shield would leave both purchases on the
    // button, and one press would buy both.
    yes->onClick.clear();
    yes->RemoveAllListeners();
  }
  if (RequirementMet(k)) {
    if (Text* t = buyText.Get()) t->SetText(ItemAt(k).offer);
    if (yes)
      yes->AddListener([self = Ref<ShopSystem>(this), k] {
        // The listener holds a Ref and looks the shop up at the press, so a shop destroyed in the
        // meantime is skipped.
        if (ShopSystem* shop = self.Get()) shop->Purchase(k);
      });
  } else if (Text* t = buyText.Get()) {
    // The yes button was emptied above and gets no action here, so pressing it buys nothing while
    // the requirement text shows.
    t->SetText(RequirementText(k));
  }
}

// Price and milestone are checked in ItemButton, before the yes button is given this action.
void ShopSystem::Purchase(int k) {
  GameController* gc = GameController::instance.Get();
  if (!gc) return;
  const Item& item = ItemAt(k);
  // The array is grown first, so the coins are never taken without the item being recorded.
  gc->Weapons()[static_cast<std::size_t>(k)] = true;
  // A bought item is also selected at once.
  gc->selectedWeapon = k;
  // With 380 coins, the Shield at 350 leaves 30.
  gc->coins = WrappingAdd(gc->coins, -item.price);
  gc->Save();
  if (AudioSource* s = buySound.Get()) s->Play();
  if (GameObject* panel = buyPanel.Get()) panel->SetActive(false);
  gc->*item.owned = true;
  if (MainMenu* menu = MainMenu::instance.Get()) menu->check();
  ShowCoins();
  // Saved again because the owned flag was set after the first save, and the menu's check is
  // skipped when there is no menu.
  gc->Save();
}

void ShopSystem::CloseBuyPanel() {
  if (GameObject* panel = buyPanel.Get()) panel->SetActive(false);
}

// Returns at once; the panel opens later from the sequence. The counter goes up even if no menu is
// found by then.
void ShopSystem::FirstLock() {
  ++firstLockCalls;
  StartSequence(Delay());
}

void ShopSystem::Finish() {
  ++finishCalls;
  StartSequence(FDelay());
}

Sequence ShopSystem::Delay() {
  co_await WaitForSeconds{kShopPanelDelay};
  // The menu is looked up after the wait, not before, so a menu that started during the wait is
  // the one that opens. With none, nothing happens.
  if (MainMenu* menu = MainMenu::instance.Get()) menu->OpenShopMenu();
}

Sequence ShopSystem::FDelay() {
  co_await WaitForSeconds{kFinishPanelDelay};
  // As in Delay, the lookup follows the wait so that it finds the menu current by then.
  if (MainMenu* menu = MainMenu::instance.Get()) menu->FinishP();
}

// Writes only to this shop's own text, which is why Purchase also calls the menu's check for the
// text of the menu's shop.
void ShopSystem::ShowCoins() {
  const GameController* gc = GameController::instance.Get();
  Text* t = coinText.Get();
  if (gc && t) t->SetText(CountText(gc->coins));
}

TETHER_REGISTER(ShopSystem, "ShopSystem",
                .Field("coinText", &ShopSystem::coinText)
                    .Field("buyPanel", &ShopSystem::buyPanel)
                    .Field("buyText", &ShopSystem::buyText)
                    .Field("yesBtn", &ShopSystem::yesBtn)
                    .Field("buySound", &ShopSystem::buySound)
                    .State("firstLockCalls", &ShopSystem::firstLockCalls)
                    .State("finishCalls", &ShopSystem::finishCalls)
                    .StateFn("isInstance", [](const ShopSystem& s) { return ShopSystem::instance.Is(&s); })
                    .Operation("MegaDashButton", &ShopSystem::MegaDashButton)
                    .Operation("ShieldButton", &ShopSystem::ShieldButton)
                    .Operation("DisappearButton", &ShopSystem::DisappearButton)
                    .Operation("JetpackButton", &ShopSystem::JetpackButton)
                    .Operation("ULTButton", &ShopSystem::ULTButton)
                    .Operation("MegaDash", &ShopSystem::MegaDash)
                    .Operation("Shield", &ShopSystem::Shield)
                    .Operation("Disappear", &ShopSystem::Disappear)
                    .Operation("Jetpack", &ShopSystem::Jetpack)
                    .Operation("ULT", &ShopSystem::ULT)
                    .Operation("CloseBuyPanel", &ShopSystem::CloseBuyPanel)
                    .Operation("FirstLock", &ShopSystem::FirstLock)
                    .Operation("Finish", &ShopSystem::Finish));

}  // namespace tether
