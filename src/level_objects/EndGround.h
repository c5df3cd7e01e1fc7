#pragma once
// Marks the end ground of a level; the landing itself is handled by the character's contact
// with the "EndGroundDetect" area.
#include "platform/core/Component.h"

namespace tether {

class EndGround final : public Component {
 public:
  void OnTriggerEnter(Collider2D& other) override;
};

}  // namespace tether
