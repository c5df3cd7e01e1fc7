#pragma once
// A constraint between this object's body and a connected Rigidbody2D. The joint's own body
// is the Rigidbody2D on its object, or the object's static collider body when it has none.
// With no connected body the joint does nothing (it is not pinned to the world) until
// SetConnectedBody connects it; it goes away with either body.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/FieldTypes.h"

namespace tether {

class Rigidbody2D;

class Joint2D : public Component {
 public:
  enum class JointKind { Spring, Distance, Hinge };
  virtual JointKind jointKind() const = 0;

  Rigidbody2D* connectedBody() const { return connectedBody_.Get(); }
  /// Connects to `body` now (measuring the distance again when it configures itself);
  /// nullptr disconnects.
  void SetConnectedBody(Rigidbody2D* body);
  bool IsConnected() const;

  Vec2 anchor() const { return anchor_; }                    ///< local units on this object
  Vec2 connectedAnchor() const { return connectedAnchor_; }  ///< local units on the connected body
  void SetAnchor(Vec2 local) { anchor_ = local; Reconnect(); }
  void SetConnectedAnchor(Vec2 local) { connectedAnchor_ = local; Reconnect(); }
  /// The connected anchor is placed where this joint's anchor is when it connects.
  bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
  /// The other way round: this joint's anchor is placed where the connected anchor is when it
  /// connects, so the connected body is held where it was (a body hung on a turning arm).
  bool autoConfigureAnchor() const { return autoConfigureAnchor_; }
  /// Takes effect at the next connection.
  void SetAutoConfigureAnchor(bool on) { autoConfigureAnchor_ = on; }
  /// The two bodies still collide with each other.
  bool enableCollision() const { return enableCollision_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  friend class PhysicsWorld;
  /// Rebuilds the joint when live (anchors, bodies).
  void Reconnect();
  /// Pushes tuning (distance, spring, limits, motor) to the live joint.
  void SettingsChanged();

  Ref<Rigidbody2D> connectedBody_;
  Vec2 anchor_{};
  Vec2 connectedAnchor_{};
  bool autoConfigureConnectedAnchor_ = false;
  bool autoConfigureAnchor_ = false;
  bool enableCollision_ = false;
};

}  // namespace tether
