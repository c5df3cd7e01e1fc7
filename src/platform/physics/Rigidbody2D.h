#pragma once
// A simulated body: the object (with the colliders on it and its children) moves under
// gravity, forces, contacts and joints, and physics writes the pose back every step.
#include <array>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/core/Math.h"

namespace tether {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

template <>
struct EnumNames<RigidbodyType2D> {
  static constexpr std::array<std::string_view, 3> names{"Dynamic", "Kinematic", "Static"};
};

class PhysicsWorld;

class Rigidbody2D : public Component {
 public:
  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  /// kg; the colliders' density is scaled so that the body weighs this (<= 0: density 1 kg/m²).
  float mass() const;
  void SetMass(float kg);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  float linearDrag() const { return linearDrag_; }  ///< 1/s
  void SetLinearDrag(float perSecond);
  float angularDrag() const { return angularDrag_; }  ///< 1/s
  void SetAngularDrag(float perSecond);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);
  bool isBullet() const { return isBullet_; }
  void SetBullet(bool bullet);

  Vec2 velocity() const;  ///< m/s
  void SetVelocity(Vec2 metresPerSecond);
  float angularVelocity() const;  ///< degrees/s, counter-clockwise
  void SetAngularVelocity(float degreesPerSecond);
  /// Force in newtons (continuous, for this step) or an impulse in N·s (instant).
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  /// The body's simulated position (metres) and rotation (degrees).
  Vec2 position() const;
  float rotation() const;
  /// Moves to `target` during the next step, sweeping through what lies between (unlike a
  /// transform teleport), for kinematic platforms and carried bodies.
  void MovePosition(Vec2 target);
  void MoveRotation(float degrees);

  bool IsAwake() const;
  void WakeUp();
  void Sleep();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct Registration<Rigidbody2D>;
  friend class PhysicsWorld;
  PhysicsWorld* LivePhysics() const;

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float mass_ = 1;
  float gravityScale_ = 1;
  float linearDrag_ = 0;
  float angularDrag_ = 0.05f;
  bool freezeRotation_ = false;
  bool isBullet_ = false;
  // Kept while the body is not simulated (inactive object), handed to physics when it is.
  Vec2 velocity_{};
  float angularVelocity_ = 0;
};

}  // namespace tether
