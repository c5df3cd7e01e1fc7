#pragma once
// A static hanging chain that reports every touch of the character to the level controller.
#include "platform/core/Component.h"

namespace tether {

class Chain final : public Component {
 public:
  void OnTriggerEnter(Collider2D& other) override;
};

}  // namespace tether
