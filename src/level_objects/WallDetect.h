#pragma once
// The first trigger of the finish: it spawns the fireflies ahead of the character, once.
#include "platform/core/Component.h"
#include "platform/scene/FieldTypes.h"

namespace tether {

class WallDetect final : public Component {
 public:
  /// Where the fireflies appear, relative to this trigger, world units.
  static constexpr Vec3 kFireflyOffset{18, 0, 0};

  TemplateRef firefly;    ///< the fireflies template
  bool detected = false;  ///< the character has touched this trigger (a scene may preset it)

  void OnTriggerEnter(Collider2D& other) override;
};

}  // namespace tether
