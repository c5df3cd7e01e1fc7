#pragma once
// A rigid rod between the two anchors, or a rope that only keeps them from drifting further
// apart than `distance` (maxDistanceOnly).
#include "platform/physics/Joint2D.h"

namespace tether {

class DistanceJoint2D final : public Joint2D {
 public:
  JointKind jointKind() const override { return JointKind::Distance; }

  bool autoConfigureDistance() const { return autoConfigureDistance_; }
  void SetAutoConfigureDistance(bool on) { autoConfigureDistance_ = on; }
  float distance() const { return distance_; }  ///< metres
  void SetDistance(float metres) { distance_ = metres; autoConfigureDistance_ = false; SettingsChanged(); }
  bool maxDistanceOnly() const { return maxDistanceOnly_; }
  void SetMaxDistanceOnly(bool rope) { maxDistanceOnly_ = rope; SettingsChanged(); }

 private:
  friend struct Registration<DistanceJoint2D>;
  friend class PhysicsWorld;
  bool autoConfigureDistance_ = true;
  float distance_ = 1;
  bool maxDistanceOnly_ = false;
};

}  // namespace tether
