#pragma once
// A projectile that flies along its own down axis and goes away a fixed time after its first
// frame, whatever it touches on the way.
#include "platform/core/Component.h"

namespace tether {

class BulletUp final : public Component {
 public:
  /// Seconds of game time from the first frame to the projectile's removal.
  static constexpr float kLifetime = 7.0f;

  float speed = 0;  ///< world units per second along the object's own down axis

  void Update() override;

 private:
  friend struct Registration<BulletUp>;
  bool removalOrdered = false;  // the removal is ordered once; later frames do not extend it
};

}  // namespace tether
