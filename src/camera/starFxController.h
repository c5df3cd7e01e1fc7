#pragma once
// Reveals star objects one after another at a fixed interval: the first after one interval,
// the next after another, until `ea` stars are shown; the down-arrow key starts it again.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tether {

class GameObject;

class starFxController final : public Component {  // NOLINT: the class name is part of the scene contract
 public:
  /// The sequencer created most recently.
  static Instance<starFxController> myStarFxController;

  std::vector<Ref<GameObject>> starFX;  ///< the stars; the first `ea` are revealed
  int ea = 3;                           ///< how many stars to reveal
  int currentEa = 0;                    ///< stars revealed so far
  float delay = 0.5f;                   ///< seconds between two reveals
  float currentDelay = 0;               ///< seconds until the next reveal
  bool isEnd = false;                   ///< the reveal has finished

  void Awake() override;
  void Start() override;
  void Update() override;
  /// Hides every star and starts the reveal again.
  void Reset();
};

}  // namespace tether
