#pragma once
// A trigger past the finish that gives back normal time and keeps the hook off.
#include "platform/core/Component.h"

namespace tether {

class WallEnd final : public Component {
 public:
  void OnTriggerEnter(Collider2D& other) override;
};

}  // namespace tether
