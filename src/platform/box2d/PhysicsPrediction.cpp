// Collider bounds and path predictions on Box2D: a prediction steps a scratch b2World that
// holds a copy of one body and its joints, so it moves exactly as the live world would move
// it through free space.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/box2d/PhysicsWorldImpl.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"

namespace tether {

namespace {

// A static body without fixtures at the pose `of` has now. It holds its end of a joint still for
// the whole prediction, even if the live body is moving. The scratch world owns it.
b2Body* FixedCopy(b2World& scratch, const b2Body& of) {
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position = of.GetPosition();
  def.angle = of.GetAngle();
  return scratch.CreateBody(&def);
}

// The live joint `live` rebuilt in `scratch` between `self` (the copy of `original`) and a
// fixed copy of its other body.
void CopyJoint(b2World& scratch, b2Joint& live, const b2Body& original, b2Body* self) {
  // The copy keeps the A and B sides of the live joint, since anchors, reference angle, limits and
  // motor direction are all expressed relative to them.
  const bool selfIsA = live.GetBodyA() == &original;
  b2Body* other = FixedCopy(scratch, *(selfIsA ? live.GetBodyB() : live.GetBodyA()));
  b2Body* a = selfIsA ? self : other;
  b2Body* b = selfIsA ? other : self;
  // Only distance and revolute joints are rebuilt; a joint of another type adds no constraint to
  // the prediction.
  if (live.GetType() == e_distanceJoint) {
    const auto& d = static_cast<const b2DistanceJoint&>(live);
    b2DistanceJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA = d.GetLocalAnchorA();
    def.localAnchorB = d.GetLocalAnchorB();
    // The current settings are copied rather than measured from the bodies, so a stretched or
    // slack joint behaves as it does live.
    def.length = d.GetLength();
    def.minLength = d.GetMinLength();
    def.maxLength = d.GetMaxLength();
    def.stiffness = d.GetStiffness();
    def.damping = d.GetDamping();
    scratch.CreateJoint(&def);
  } else if (live.GetType() == e_revoluteJoint) {
    const auto& r = static_cast<const b2RevoluteJoint&>(live);
    b2RevoluteJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA = r.GetLocalAnchorA();
    def.localAnchorB = r.GetLocalAnchorB();
    // The limits are counted from this angle; without it they would start from a different zero.
    def.referenceAngle = r.GetReferenceAngle();
    def.enableLimit = r.IsLimitEnabled();
    def.lowerAngle = r.GetLowerLimit();
    def.upperAngle = r.GetUpperLimit();
    def.enableMotor = r.IsMotorEnabled();
    def.motorSpeed = r.GetMotorSpeed();
    def.maxMotorTorque = r.GetMaxMotorTorque();
    scratch.CreateJoint(&def);
  }
}

// A spring or distance joint on another object, taken as connected to `self` now: the
// connection the hook would make with a press.
void AttachJoint(b2World& scratch, const Joint2D& j, const Rigidbody2D& rb, b2Body* self) {
  if (j.jointKind() == Joint2D::JointKind::Hinge) return;
  b2BodyDef fixedDef;
  fixedDef.type = b2_staticBody;
  b2Body* fixed = scratch.CreateBody(&fixedDef);  // at the origin: local points are world points
  const Vec2 anchorA = j.transform().TransformPoint(j.anchor()).xy();
  // With automatic anchoring both anchors are the same world point, so the measured distance is 0
  // and the slop below becomes the length.
  const Vec2 anchorB =
      j.autoConfigureConnectedAnchor() ? anchorA : rb.transform().TransformPoint(j.connectedAnchor()).xy();
  const float measured = (anchorA - anchorB).Magnitude();
  b2DistanceJointDef def;
  def.bodyA = fixed;
  def.bodyB = self;
  def.localAnchorA = ToB2(anchorA);
  def.localAnchorB = self->GetLocalPoint(ToB2(anchorB));
  def.length = std::max(measured, b2_linearSlop);
  auto* d = static_cast<b2DistanceJoint*>(scratch.CreateJoint(&def));
  ConfigureDistance(j, *d);
  // Has to follow ConfigureDistance, so that the distance measured now has the last word for a
  // spring that sets its own length.
  if (j.jointKind() == Joint2D::JointKind::Spring && static_cast<const SpringJoint2D&>(j).autoConfigureDistance()) {
    d->SetLength(std::max(measured, b2_linearSlop));
  }
}

}  // namespace

std::optional<Bounds2D> PhysicsWorld::Bounds(const Collider2D& collider) {
  // Moves made through transforms must reach the bodies before their shapes are measured.
  impl_->SyncTransforms();
  const ColliderRecord* rec = impl_->Find(collider);
  if (!rec || rec->fixtures.empty()) return std::nullopt;
  const float inf = std::numeric_limits<float>::infinity();
  // An inside-out box: the first point added replaces all four infinities.
  Bounds2D out{{inf, inf}, {-inf, -inf}};
  for (const b2Fixture* f : rec->fixtures) {
    // A chain shape has one child per edge, each with its own box; circles and polygons have one.
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), i);
      out.Encapsulate(FromB2(box.lowerBound));
      out.Encapsulate(FromB2(box.upperBound));
    }
  }
  return out;
}

std::vector<Vec2> PhysicsWorld::PredictPath(const Rigidbody2D& rb, const PathPrediction& ask) {
  impl_->SyncTransforms();
  const BodyRecord* rec = impl_->Find(rb);
  // A step of zero or less would break the division that counts the steps.
  if (!rec || !rec->body || ask.step <= 0) return {};
  const b2Body& real = *rec->body;

  // Lives only for this call and frees its bodies and joints when it goes. No fixtures are made in
  // it, so nothing can be hit along the path.
  b2World scratch(impl_->b2world.GetGravity());
  b2BodyDef def;
  def.type = real.GetType();
  def.position = ask.position ? ToB2(*ask.position) : real.GetPosition();
  def.angle = real.GetAngle();
  def.linearVelocity = ask.velocity ? ToB2(*ask.velocity) : real.GetLinearVelocity();
  def.angularVelocity = real.GetAngularVelocity();
  def.linearDamping = real.GetLinearDamping();
  def.angularDamping = real.GetAngularDamping();
  def.gravityScale = real.GetGravityScale();
  def.fixedRotation = real.IsFixedRotation();
  def.bullet = real.IsBullet();
  // Otherwise a body that slows down, say at the top of a swing, could fall asleep and freeze the
  // rest of the path.
  def.allowSleep = false;
  b2Body* self = scratch.CreateBody(&def);
  b2MassData mass;
  real.GetMassData(&mass);
  // The copy has no fixtures to derive mass from, so mass, centre and inertia are taken from the
  // live body.
  self->SetMassData(&mass);

  if (ask.keepJoints) {
    for (const b2JointEdge* e = real.GetJointList(); e; e = e->next) CopyJoint(scratch, *e->joint, real, self);
  }
  // Added on top of the kept joints; a caller who wants the new connection alone turns keepJoints
  // off.
  if (ask.attach) AttachJoint(scratch, *ask.attach, rb, self);

  // Rounded up so the path covers the whole time asked for: 1 s in steps of 0.3 gives 4 points and
  // ends at 1.2 s.
  const int steps = static_cast<int>(std::ceil(ask.seconds / ask.step));
  std::vector<Vec2> path;
  // A negative time gives a negative count, which would turn into a huge size here; the loop then
  // does nothing and the path is empty.
  path.reserve(static_cast<std::size_t>(std::max(0, steps)));
  for (int i = 0; i < steps; ++i) {
    if (ask.force) {
      // The force is asked for again before every step, with the time and position at its start,
      // because Box2D clears applied forces after a step.
      const Vec2 f = ask.force(static_cast<float>(i) * ask.step, FromB2(self->GetPosition()));
      self->ApplyForceToCenter(ToB2(f), true);
    }
    scratch.Step(ask.step, 8, 3);  // the live world's iterations
    // Recorded after the step, so the first point is one step ahead and the starting position is
    // not in the path.
    path.push_back(FromB2(self->GetPosition()));
  }
  return path;
}

}  // namespace tether
