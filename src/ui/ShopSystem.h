#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tether {

// The power-up shop, kept across scene loads. For now it only takes the level flow's two calls
// and counts them; the panels and purchases come with the shop itself.
class ShopSystem : public Component {
 public:
  static Instance<ShopSystem> instance;

  int firstLockCalls = 0;  ///< times a milestone level asked for the shop panel
  int finishCalls = 0;     ///< times the last level asked for the finish panel

  void Awake() override;

  /// A milestone level was won: the menu should open the shop panel.
  void FirstLock();
  /// The last level was won (or left): the menu should show the finish panel.
  void Finish();
};

}  // namespace tether
