#pragma once
// The power-up shop of the main menu: a tap on an item opens the buy panel with its offer (or
// what is still needed), and the panel's yes button buys it. The first shop of a run is kept
// across scene loads; the level flow uses it to open the shop panel after a milestone level
// and the finish panel after the last level.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tether {

template <class C>
struct Registration;

class AudioSource;
class Button;
class GameController;
class GameplayController;
class Text;

class ShopSystem : public Component {
 public:
  /// One power-up for sale; k is its index in the holder's `weapons` (1 to 5).
  struct Item {
    const char* name;
    int price;                          ///< coins
    int milestoneLevel;                 ///< the level whose win makes it purchasable
    const char* offer;                  ///< the buy panel's text when the item can be bought
    bool GameController::*owned;        ///< the holder's flag set on purchase
    bool GameplayController::*reached;  ///< the milestone flag of the last level's controller
  };
  static constexpr int kItems = 5;
  /// Item k, 1 to 5.
  static const Item& ItemAt(int k);
  /// The buy panel's text for an item whose milestone or price is not met.
  static std::string RequirementText(int k);

  /// The first shop that started in this run of the app.
  static Instance<ShopSystem> instance;

  Ref<Text> coinText;        ///< the coin balance shown in the shop
  Ref<GameObject> buyPanel;  ///< the confirmation panel
  Ref<Text> buyText;         ///< the panel's message
  Ref<Button> yesBtn;        ///< rewired on every item tap
  Ref<AudioSource> buySound;

  int firstLockCalls = 0;  ///< times a milestone level asked for the shop panel (run-time)
  int finishCalls = 0;     ///< times the last level asked for the finish panel (run-time)

  void Start() override;

  // Item buttons.
  void MegaDashButton() { ItemButton(1); }
  void ShieldButton() { ItemButton(2); }
  void DisappearButton() { ItemButton(3); }
  void JetpackButton() { ItemButton(4); }
  void ULTButton() { ItemButton(5); }
  // Purchases, bound to the yes button by the item buttons.
  void MegaDash() { Purchase(1); }
  void Shield() { Purchase(2); }
  void Disappear() { Purchase(3); }
  void Jetpack() { Purchase(4); }
  void ULT() { Purchase(5); }
  /// The buy panel's close control.
  void CloseBuyPanel();

  /// A milestone level was won: open the shop panel of the menu being loaded, 0.5 s later.
  void FirstLock();
  /// The last level was won: show the menu's finish panel 0.3 s later.
  void Finish();
  Sequence Delay();
  Sequence FDelay();

  /// Whether item k can be bought now: enough coins and the milestone of the last level played.
  static bool RequirementMet(int k);
  void ItemButton(int k);
  void Purchase(int k);

 private:
  friend struct Registration<ShopSystem>;
  void ShowCoins();
};

}  // namespace tether
