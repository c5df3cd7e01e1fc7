/*
 * Passes a joint's enabling, disabling and changes on to its world's physics; changes made while
 * the joint is inactive stay in its members.
 */
#include "platform/physics/Joint2D.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/core/World.h"

namespace tether {

void Joint2D::OnEnable() { world().physics().AddJoint(*this); }
void Joint2D::OnDisable() { world().physics().RemoveJoint(*this); }

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
  // Stored before Reconnect(), which hands physics the joint itself and not the body.
  connectedBody_ = body;
  Reconnect();
}

bool Joint2D::IsConnected() const {
  return gameObject() && !IsDestroyed() && world().physics().IsJointConnected(*this);
}

void Joint2D::Reconnect() {
  if (gameObject() && !IsDestroyed() && IsActiveAndEnabled()) world().physics().ReconnectJoint(*this);
}

void Joint2D::SettingsChanged() {
  if (gameObject() && !IsDestroyed() && IsActiveAndEnabled()) world().physics().ApplyJointSettings(*this);
}

}  // namespace tether
