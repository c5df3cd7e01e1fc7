#pragma once
// A static hazard that reports every touch of the character to the level controller.
#include "platform/core/Component.h"

namespace tether {

class Spike final : public Component {
 public:
  void OnTriggerEnter(Collider2D& other) override;
};

}  // namespace tether
