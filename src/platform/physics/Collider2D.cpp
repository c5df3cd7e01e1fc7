/*
 * Keeps the physics world in step with a collider's life and settings. Enabling adds it and
 * disabling removes it; each setter stores its value first and then asks for a rebuild, which
 * reads the new state.
 */
#include "platform/physics/Collider2D.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/core/World.h"

namespace tether {

void Collider2D::OnEnable() { world().physics().AddCollider(*this); }
void Collider2D::OnDisable() { world().physics().RemoveCollider(*this); }

void Collider2D::ShapeChanged() {
  // Without an object there is nothing to rebuild yet; the stored value is picked up when the
  // collider is added.
  if (!gameObject() || IsDestroyed()) return;
  PhysicsWorld& physics = world().physics();
  if (physics.HasCollider(*this)) physics.RebuildCollider(*this);
}

void Collider2D::SetIsTrigger(bool trigger) { isTrigger_ = trigger; ShapeChanged(); }
void Collider2D::SetOffset(Vec2 offset) { offset_ = offset; ShapeChanged(); }
void Collider2D::SetFriction(float friction) { friction_ = friction; ShapeChanged(); }
void Collider2D::SetBounciness(float bounciness) { bounciness_ = bounciness; ShapeChanged(); }

Rigidbody2D* Collider2D::attachedRigidbody() const {
  if (!gameObject() || IsDestroyed()) return nullptr;
  PhysicsWorld& physics = world().physics();
  // A live collider reports the body physics attached it to; otherwise the object hierarchy is
  // searched.
  if (physics.HasCollider(*this)) return physics.AttachedRigidbody(*this);
  return gameObject()->GetComponentInParent<Rigidbody2D>();
}

bool Collider2D::IsTouchingLayers(int layerMask) const {
  if (!gameObject() || IsDestroyed()) return false;
  PhysicsWorld& physics = world().physics();
  return physics.HasCollider(*this) && physics.IsTouchingLayers(*this, layerMask);
}

}  // namespace tether
