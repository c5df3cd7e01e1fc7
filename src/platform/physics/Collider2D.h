#pragma once
// The shape of an object for contacts and queries. It joins the Rigidbody2D on its object or
// the nearest parent; without one it is a static collider that still follows its transform
// (a blade or bullet moved by code still touches and triggers bodies).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/scene/FieldTypes.h"

namespace tether {

class Rigidbody2D;

class Collider2D : public Component {
 public:
  /// What the physics backend builds from a collider, in the collider object's local space
  /// (before its scale).
  enum class ShapeKind { Box, Circle, Polygon, Edge };

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  Vec2 offset() const { return offset_; }  ///< local units
  void SetOffset(Vec2 offset);
  float friction() const { return friction_; }
  void SetFriction(float friction);
  float bounciness() const { return bounciness_; }  ///< restitution 0..1
  void SetBounciness(float bounciness);

  /// The Rigidbody2D this collider moves with: the one on its object or its nearest parent.
  Rigidbody2D* attachedRigidbody() const;
  /// Touching (or, for triggers, overlapping) any collider on a layer in `layerMask`, as of
  /// the last physics step.
  bool IsTouchingLayers(int layerMask = ~0) const;

  virtual ShapeKind shapeKind() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  friend class PhysicsWorld;
  /// Rebuilds the shapes after a change, when the collider is live.
  void ShapeChanged();

  bool isTrigger_ = false;
  Vec2 offset_{};
  float friction_ = 0.4f;
  float bounciness_ = 0;
};

}  // namespace tether
