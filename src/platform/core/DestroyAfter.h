#pragma once
// Removes its object a while after it starts: bursts, puffs and other short-lived effects.
#include "platform/core/Component.h"

namespace tether {

class DestroyAfter : public Component {
 public:
  float seconds = 1.0f;  ///< scaled seconds from the start to the removal

  void Start() override;
};

}  // namespace tether
