#pragma once
// A launcher that fires a copy of its projectile template, turned upside down, every `fireRate` seconds of game time.
#include "platform/core/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/core/Ref.h"

namespace tether {

class CannonUp final : public Component {
 public:
  /// Spin of each copy about z, degrees.
  static constexpr float kShotRotation = 180;

  TemplateRef Bullet;          ///< the projectile copied on each shot
  Ref<GameObject> shootPoint;  ///< where copies appear
  float fireRate = 0;          ///< seconds of game time between shots
  float canFire = 0;           ///< game time (seconds) after which the next shot may go

  void Update() override;
};

}  // namespace tether
