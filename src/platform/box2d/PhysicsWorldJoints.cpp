// The joint half of the Box2D backend: springs and distance joints on b2DistanceJoint,
// hinges on b2RevoluteJoint, made when both bodies exist and gone when either goes.
#include <algorithm>
#include <cfloat>

#include "platform/physics/DistanceJoint2D.h"
#include "platform/core/GameObject.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/box2d/PhysicsWorldImpl.h"

namespace tether {

// Rest length and softness of a spring or distance joint.
void ConfigureDistance(const Joint2D& j, b2DistanceJoint& d) {
  if (j.jointKind() == Joint2D::JointKind::Spring) {
    const auto& s = static_cast<const SpringJoint2D&>(j);
    // SetLength returns the length the joint took, and the rod case below uses that value for its
    // limits, so the b2_linearSlop floor applies there too.
    const float length = d.SetLength(std::max(B2Safe(s.distance()), b2_linearSlop));
    if (B2Safe(s.frequency()) > 0) {
      float stiffness = 0, damping = 0;
      // Box2D wants stiffness and damping, not frequency and ratio, and derives them from the
      // masses of both bodies as they are now. Two 2 kg bodies have a reduced mass of 1 kg, so 1
      // Hz gives (2π)² ≈ 39.5 N/m. A later mass change needs this run again to keep the frequency.
      b2LinearStiffness(stiffness, damping, B2Safe(s.frequency()), std::max(0.0f, B2Safe(s.dampingRatio())), d.GetBodyA(), d.GetBodyB());
      // The widest range keeps the hard limits out of the way, so only the spring force holds the
      // bodies.
      d.SetMinLength(0);
      d.SetMaxLength(FLT_MAX);
      d.SetStiffness(stiffness);
      d.SetDamping(damping);
    } else {  // no frequency: a rod
      d.SetMinLength(length);
      d.SetMaxLength(length);
      d.SetStiffness(0);
      d.SetDamping(0);
    }
  } else {
    const auto& r = static_cast<const DistanceJoint2D&>(j);
    const float length = d.SetLength(std::max(B2Safe(r.distance()), b2_linearSlop));
    // With maxDistanceOnly the joint acts as a rope: the anchors may come together freely but not
    // move further apart than the length.
    d.SetMinLength(r.maxDistanceOnly() ? 0.0f : length);
    d.SetMaxLength(length);
    d.SetStiffness(0);
    d.SetDamping(0);
  }
}

void ConfigureHinge(const HingeJoint2D& h, b2RevoluteJoint& r) {
  r.EnableLimit(h.useLimits());
  const float lower = B2Safe(h.lowerAngle()), upper = B2Safe(h.upperAngle());
  // Box2D requires lower <= upper, so limits given the wrong way round are swapped: 90 and -45
  // become -45..90 degrees, about -0.79..1.57 rad.
  r.SetLimits(std::min(lower, upper) * kDegToRad, std::max(lower, upper) * kDegToRad);
  r.EnableMotor(h.useMotor());
  r.SetMotorSpeed(B2Safe(h.motorSpeed() * kDegToRad));
  r.SetMaxMotorTorque(std::max(0.0f, B2Safe(h.maxMotorTorque())));
}

// A linear walk over the joint records, matched by component address; null when the joint has no
// record.
JointRecord* PhysicsWorld::Impl::Find(const Joint2D& j) const {
  for (const auto& rec : joints_) {
    if (rec->joint == &j) return rec.get();
  }
  return nullptr;
}

// Builds the Box2D joint from scratch, so it can be called again after any change. When a
// condition fails it returns with the record left disconnected.
void PhysicsWorld::Impl::Connect(JointRecord& rec) {
  Disconnect(rec);
  Joint2D& j = *rec.joint;
  Rigidbody2D* other = j.connectedBody();
  // The removing_ test matters while DestroyBody runs: without it, EnsureBody below would be asked
  // for the body being taken apart.
  if (!j.IsActiveAndEnabled() || !other || other == removing_ || !other->IsActiveAndEnabled()) return;

  // The joint's own body: the Rigidbody2D on its object, else the object's static body.
  Rigidbody2D* ownBody = nullptr;
  for (const auto& c : j.gameObject()->components()) {
    auto* rb = dynamic_cast<Rigidbody2D*>(c.get());
    if (rb && rb != removing_ && rb->IsActiveAndEnabled()) { ownBody = rb; break; }
  }
  // A Box2D joint needs two different bodies.
  if (ownBody == other) return;
  BodyRecord& own = ownBody ? EnsureBody(*ownBody) : AcquireStaticBody(*j.gameObject());
  BodyRecord& connected = EnsureBody(*other);
  SyncBody(own);  // anchors are measured on the poses code left them in
  SyncBody(connected);

  Vec2 anchorA = j.transform().TransformPoint(j.anchor_).xy();
  Vec2 anchorB = other->transform().TransformPoint(j.connectedAnchor_).xy();
  // An automatic anchor is moved onto the other one and stored back in its component's local
  // space. With unrotated, unscaled objects at (0,0) and (3,0) and a connected anchor of (-1,0),
  // both meet at (2,0) and anchor_ becomes (2,0). If both flags are set, the own anchor is the one
  // that moves.
  if (j.autoConfigureAnchor_) {
    anchorA = anchorB;
    j.anchor_ = j.transform().InverseTransformPoint(anchorB).xy();
  } else if (j.autoConfigureConnectedAnchor_) {
    anchorB = anchorA;
    j.connectedAnchor_ = other->transform().InverseTransformPoint(anchorA).xy();
  }
  const b2Vec2 localA = own.body->GetLocalPoint(tether::ToB2(anchorA));
  const b2Vec2 localB = connected.body->GetLocalPoint(tether::ToB2(anchorB));

  b2Joint* made = nullptr;
  if (j.jointKind() == Joint2D::JointKind::Hinge) {
    b2RevoluteJointDef def;
    def.bodyA = own.body;
    def.bodyB = connected.body;
    def.localAnchorA = localA;
    def.localAnchorB = localB;
    // The pose at connection counts as angle zero. Bodies at 30 and 50 degrees give a reference of
    // 20, so limits of -10..10 let the second turn between 40 and 60 while the first stays put.
    def.referenceAngle = connected.body->GetAngle() - own.body->GetAngle();
    def.collideConnected = j.enableCollision_;
    made = b2world.CreateJoint(&def);
  } else {
    const float measured = (anchorA - anchorB).Magnitude();
    if (j.jointKind() == Joint2D::JointKind::Spring) {
      auto& s = static_cast<SpringJoint2D&>(j);
      if (s.autoConfigureDistance_) s.distance_ = measured;
    } else {
      auto& d = static_cast<DistanceJoint2D&>(j);
      if (d.autoConfigureDistance_) d.distance_ = measured;
    }
    b2DistanceJointDef def;
    def.bodyA = own.body;
    def.bodyB = connected.body;
    def.localAnchorA = localA;
    def.localAnchorB = localB;
    // Only a starting value: ApplyJointSettings below replaces it with the component's distance.
    def.length = std::max(measured, b2_linearSlop);
    def.collideConnected = j.enableCollision_;
    made = b2world.CreateJoint(&def);
  }
  // The joint keeps the record's raw address, which stays put because joints_ holds its records by
  // unique_ptr.
  made->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(&rec);
  rec.b2joint = made;
  rec.own = &own;
  rec.connected = &connected;
  rec.ownIsStatic = !ownBody;
  // Counts this joint as a user of the static body; Disconnect gives the count back.
  if (rec.ownIsStatic) ++own.users;
  ApplyJointSettings(rec);
}

void PhysicsWorld::Impl::Disconnect(JointRecord& rec) {
  if (!rec.b2joint) return;
  rec.own->body->SetAwake(true);
  rec.connected->body->SetAwake(true);
  b2world.DestroyJoint(rec.b2joint);
  rec.b2joint = nullptr;
  // Kept aside because the record's pointers are cleared before the static body is released. The
  // joint is already destroyed by then, so releasing the body cannot leave it dangling.
  BodyRecord* own = rec.own;
  rec.own = rec.connected = nullptr;
  if (rec.ownIsStatic) {
    rec.ownIsStatic = false;
    --own->users;
    ReleaseStaticBody(*own);
  }
}

// Does nothing while disconnected; Connect calls it once the joint exists. The casts rely on
// Connect having chosen the Box2D joint type by the same jointKind test.
void PhysicsWorld::Impl::ApplyJointSettings(JointRecord& rec) {
  if (!rec.b2joint) return;
  const Joint2D& j = *rec.joint;
  if (j.jointKind() == Joint2D::JointKind::Hinge) {
    ConfigureHinge(static_cast<const HingeJoint2D&>(j), *static_cast<b2RevoluteJoint*>(rec.b2joint));
  } else {
    ConfigureDistance(j, *static_cast<b2DistanceJoint*>(rec.b2joint));
  }
  // Sleeping bodies would not react to a new length, limit or motor until something else woke
  // them.
  rec.own->body->SetAwake(true);
  rec.connected->body->SetAwake(true);
}

}  // namespace tether
