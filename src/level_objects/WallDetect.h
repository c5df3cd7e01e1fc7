#pragma once
// The first trigger of the finish: it spawns the fireflies ahead of the character, once.
#include "platform/core/Component.h"
#include "platform/scene/FieldTypes.h"

namespace tether {

class WallDetect final : public Component {
 public:
  Vec3 fireflyOffset{18, 0, 0};  ///< where the fireflies appear, from this trigger, world units

  TemplateRef firefly;    ///< the fireflies template
  bool detected = false;  ///< the character has touched this trigger (a scene may preset it)

  void OnTriggerEnter(Collider2D& other) override;
};

}  // namespace tether
