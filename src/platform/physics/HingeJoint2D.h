#pragma once
// A pin through both anchors about which the bodies turn, with optional angle limits and motor.
#include "platform/physics/Joint2D.h"

namespace tether {

class HingeJoint2D final : public Joint2D {
 public:
  HingeJoint2D() { autoConfigureConnectedAnchor_ = true; }
  JointKind jointKind() const override { return JointKind::Hinge; }

  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool on) { useLimits_ = on; SettingsChanged(); }
  float lowerAngle() const { return lowerAngle_; }  ///< degrees from the angle at connection
  float upperAngle() const { return upperAngle_; }  ///< degrees
  void SetLimits(float lowerDegrees, float upperDegrees) {
    lowerAngle_ = lowerDegrees; upperAngle_ = upperDegrees; SettingsChanged();
  }
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool on) { useMotor_ = on; SettingsChanged(); }
  float motorSpeed() const { return motorSpeed_; }  ///< degrees/s
  void SetMotorSpeed(float degreesPerSecond) { motorSpeed_ = degreesPerSecond; SettingsChanged(); }
  float maxMotorTorque() const { return maxMotorTorque_; }  ///< N·m
  void SetMaxMotorTorque(float torque) { maxMotorTorque_ = torque; SettingsChanged(); }

 private:
  friend struct Registration<HingeJoint2D>;
  bool useLimits_ = false;
  float lowerAngle_ = 0;
  float upperAngle_ = 0;
  bool useMotor_ = false;
  float motorSpeed_ = 0;
  float maxMotorTorque_ = 10000;
};

}  // namespace tether
