#pragma once
// A falling spike: it travels along its own down axis for ever and reports every touch of
// the character to the level controller.
#include "platform/core/Component.h"

namespace tether {

class FSpike final : public Component {
 public:
  float speed = 0;  ///< world units per second along the object's own down axis

  void Update() override;
  void OnTriggerEnter(Collider2D& other) override;
};

}  // namespace tether
