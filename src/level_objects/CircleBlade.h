#pragma once
// A spinning blade that shuttles between two end points; its deadliness comes from a Spike
// or Chain that the scene puts on it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "progress/Hazard.h"

namespace tether {

class CircleBlade final : public Component, public HazardPath {
 public:
  float speed = 0;          ///< spin, degrees per second (the sign gives the direction)
  float Xspeed = 0;         ///< travel, world units per second
  Ref<GameObject> pointA;   ///< one end of the travel
  Ref<GameObject> pointB;   ///< the other end

  void Update() override;
  /// One frame of spin and travel.
  void Movement();
  /// The blade's reach: its whole track between the two end points.
  void Widen(Bounds2D& area) const override;

 private:
  friend struct Registration<CircleBlade>;
  float rotateAngle = 0;  // degrees; replaces the scene's own rotation from the first frame
  Vec3 target{};          // a blade placed on neither end heads for the origin first
};

}  // namespace tether
