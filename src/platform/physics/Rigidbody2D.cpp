/*
 * Gives a body's settings and motion one interface whether or not it is being simulated.
 * LivePhysics() decides which case holds: with a live body, calls go to PhysicsWorld; otherwise
 * getters fall back to stored members or the transform. Settings and velocities set early are
 * kept, while forces, moves and sleep requests are dropped.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace tether {

// velocity is registered through a function that calls the getter, so it reports the simulated
// value while the body is live.
TETHER_REGISTER(Rigidbody2D, "Rigidbody2D",
    .Field("bodyType", &Rigidbody2D::bodyType_)
    .Field("mass", &Rigidbody2D::mass_, numbers::kMass)
    .Doc("kg; 0 or less takes the colliders' area at 1 kg/m²")
    .Field("gravityScale", &Rigidbody2D::gravityScale_, numbers::kGravityScale)
    .Doc("multiplier of the world's gravity")
    .Field("linearDrag", &Rigidbody2D::linearDrag_, numbers::kDrag)
    .Doc("linear damping, 1/s")
    .Field("angularDrag", &Rigidbody2D::angularDrag_, numbers::kDrag)
    .Doc("angular damping, 1/s")
    .Field("freezeRotation", &Rigidbody2D::freezeRotation_)
    .Doc("the body never turns")
    .Field("isBullet", &Rigidbody2D::isBullet_)
    .Doc("continuous collision against other moving bodies")
    .StateFn("velocity", [](const Rigidbody2D& r) { return FieldCodec<Vec2>::Write(r.velocity()); })
    .Doc("m/s"));

// Returns null for a component with no object, a destroyed one, or one physics holds no body for,
// such as before OnEnable() has added it. The first two tests must come before world() is used.
PhysicsWorld* Rigidbody2D::LivePhysics() const {
  if (!gameObject() || IsDestroyed()) return nullptr;
  PhysicsWorld& physics = world().physics();
  return physics.HasBody(*this) ? &physics : nullptr;
}

void Rigidbody2D::OnEnable() { world().physics().AddBody(*this); }
void Rigidbody2D::OnDisable() { world().physics().RemoveBody(*this); }

// The member is stored first because ApplyBodySettings() receives just the component and has to
// find the new value there.
#define TETHER_BODY_SETTER(Setter, Type, member)                 \
  void Rigidbody2D::Setter(Type value) {                         \
    member = value;                                              \
    if (auto* p = LivePhysics()) p->ApplyBodySettings(*this);    \
  }
TETHER_BODY_SETTER(SetBodyType, RigidbodyType2D, bodyType_)
TETHER_BODY_SETTER(SetMass, float, mass_)
TETHER_BODY_SETTER(SetGravityScale, float, gravityScale_)
TETHER_BODY_SETTER(SetLinearDrag, float, linearDrag_)
TETHER_BODY_SETTER(SetAngularDrag, float, angularDrag_)
TETHER_BODY_SETTER(SetFreezeRotation, bool, freezeRotation_)
TETHER_BODY_SETTER(SetBullet, bool, isBullet_)
#undef TETHER_BODY_SETTER

float Rigidbody2D::mass() const {
  // The live mass can differ from mass_: with mass_ at 0 and 2 m² of colliders, a live body weighs
  // 2 kg, but this returns 0 while it is not live.
  auto* p = LivePhysics();
  return p ? p->Mass(*this) : mass_;
}

Vec2 Rigidbody2D::velocity() const {
  auto* p = LivePhysics();
  return p ? p->Velocity(*this) : velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  // Stored even without a live body, so that a speed set before activation is there to hand over.
  velocity_ = v;
  if (auto* p = LivePhysics()) p->SetVelocity(*this, v);
}

float Rigidbody2D::angularVelocity() const {
  auto* p = LivePhysics();
  return p ? p->AngularVelocity(*this) : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  if (auto* p = LivePhysics()) p->SetAngularVelocity(*this, degreesPerSecond);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  // Without a live body the force is lost; it is not added to velocity_ or queued.
  if (auto* p = LivePhysics()) p->AddForce(*this, force, mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (auto* p = LivePhysics()) p->AddTorque(*this, torque, mode);
}

Vec2 Rigidbody2D::position() const {
  // The simulated pose comes first; otherwise the transform's x and y serve, or the origin when
  // there is no object.
  if (auto* p = LivePhysics()) return p->Position(*this);
  return gameObject() ? transform().position().xy() : Vec2{};
}

float Rigidbody2D::rotation() const {
  if (auto* p = LivePhysics()) return p->Rotation(*this);
  return gameObject() ? transform().rotation() : 0.0f;
}

void Rigidbody2D::MovePosition(Vec2 target) {
  if (auto* p = LivePhysics()) p->MovePosition(*this, target);
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (auto* p = LivePhysics()) p->MoveRotation(*this, degrees);
}

bool Rigidbody2D::IsAwake() const {
  auto* p = LivePhysics();
  return p && p->IsAwake(*this);
}

void Rigidbody2D::WakeUp() {
  if (auto* p = LivePhysics()) p->SetAwake(*this, true);
}

void Rigidbody2D::Sleep() {
  if (auto* p = LivePhysics()) p->SetAwake(*this, false);
}

}  // namespace tether
