#pragma once
// A spring that pulls (and pushes) the two anchors toward `distance` apart.
#include "platform/physics/Joint2D.h"

namespace tether {

class SpringJoint2D final : public Joint2D {
 public:
  JointKind jointKind() const override { return JointKind::Spring; }

  /// The rest length is measured between the anchors when the joint connects.
  bool autoConfigureDistance() const { return autoConfigureDistance_; }
  void SetAutoConfigureDistance(bool on) { autoConfigureDistance_ = on; }
  float distance() const { return distance_; }  ///< rest length, metres
  void SetDistance(float metres) { distance_ = metres; autoConfigureDistance_ = false; SettingsChanged(); }
  float frequency() const { return frequency_; }  ///< Hz; 0 makes the spring a rigid rod
  void SetFrequency(float hertz) { frequency_ = hertz; SettingsChanged(); }
  float dampingRatio() const { return dampingRatio_; }  ///< 0 bounces for ever, 1 is critical
  void SetDampingRatio(float ratio) { dampingRatio_ = ratio; SettingsChanged(); }

 private:
  friend struct Registration<SpringJoint2D>;
  friend class PhysicsWorld;
  bool autoConfigureDistance_ = true;
  float distance_ = 1;
  float frequency_ = 1;
  float dampingRatio_ = 0;
};

}  // namespace tether
