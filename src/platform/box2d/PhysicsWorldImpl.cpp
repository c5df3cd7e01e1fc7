#include "platform/box2d/PhysicsWorldImpl.h"

#include <algorithm>
#include <chrono>
#include <variant>

#include "platform/physics/Collider2D.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/box2d/ShapeBuilder.h"

namespace tether {

namespace {

b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

// Wakes every non-static body whose fixtures overlap an area.
class WakeQuery final : public b2QueryCallback {
 public:
  bool ReportFixture(b2Fixture* f) override {
    if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
    return true;
  }
};

}  // namespace

// The trigger code gets a lookup by serial instead of record pointers, so a collider that has
// since been removed comes back as nullptr and not as a dangling pointer.
PhysicsWorld::Impl::Impl(World& w) : world(w), triggers([this](std::uint64_t s) { return FindSerial(s); }) {
  b2world.SetContactFilter(&filter);
  movedBodies_.reserve(64);
  movedColliders_.reserve(64);
}

PhysicsWorld::Impl::~Impl() = default;  // the b2World frees whatever is left

// --- Bodies ----------------------------------------------------------------------------------

BodyRecord* PhysicsWorld::Impl::Find(const Rigidbody2D& rb) const {
  auto it = rigidbodies_.find(&rb);
  return it == rigidbodies_.end() ? nullptr : it->second.get();
}

// Walks from the object up through its parents, so the nearest rigidbody wins. One being destroyed
// is passed over through removing_ even while it still reports itself enabled. nullptr means the
// collider belongs on a static body.
Rigidbody2D* PhysicsWorld::Impl::LiveRigidbodyFor(const GameObject& object, const Rigidbody2D* excluded) const {
  for (const GameObject* o = &object; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      auto* rb = dynamic_cast<Rigidbody2D*>(c.get());
      if (rb && rb != excluded && rb != removing_ && rb->IsActiveAndEnabled()) return rb;
    }
  }
  return nullptr;
}

// Safe to repeat: a second call returns the same record. A new body takes its pose and velocities
// from the component, then draws in the colliders and joints that belong on it.
BodyRecord& PhysicsWorld::Impl::EnsureBody(Rigidbody2D& rb) {
  if (BodyRecord* existing = Find(rb)) return *existing;
  auto owned = std::make_unique<BodyRecord>();
  BodyRecord& rec = *owned;
  rec.rigidbody = &rb;
  rec.object = rb.gameObject();
  const Transform& t = rec.object->transform();
  b2BodyDef def;
  def.type = ToB2(rb.bodyType_);
  def.position = tether::ToB2(t.position().xy());
  def.angle = B2Safe(t.rotation() * kDegToRad);
  def.linearVelocity = tether::ToB2(rb.velocity_);
  def.angularVelocity = B2Safe(rb.angularVelocity_ * kDegToRad);
  // The record lives behind a unique_ptr, so this address survives the move into the map.
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rec);
  rec.body = b2world.CreateBody(&def);
  // Recording the starting pose keeps the next sync from taking it for a move by code.
  rec.syncedPosition = t.position().xy();
  rec.syncedRotation = t.rotation();
  rec.syncedVersion = t.version();
  // Registered before the collider and joint passes, so that a nested EnsureBody for this
  // rigidbody finds the record and does not make a second body.
  rigidbodies_.emplace(&rb, std::move(owned));
  AddToOrder(rec);
  ApplySettings(rec);

  // Colliders below that were waiting on a static body (or a body further up) move here.
  for (Collider2D* c : rec.object->GetComponentsInChildren<Collider2D>(true)) {
    ColliderRecord* cr = Find(*c);
    // Skips colliders not registered yet, those already here, and those with a nearer live
    // rigidbody. If a parent gains a body while its child has one, the child's colliders stay
    // where they are.
    if (!cr || cr->host == &rec || LiveRigidbodyFor(*c->gameObject(), nullptr) != &rb) continue;
    // This may free the static body the collider was on, if it was the last user.
    if (cr->host) Detach(*cr);
    Attach(*cr, rec);
  }
  // Joints that were waiting on this body connect now.
  for (auto& j : joints_) {
    // The first case tries waiting joints that involve this body. The second moves a joint already
    // held by the object's static body over to the new one.
    if (!j->b2joint && (j->joint->connectedBody() == &rb || j->joint->gameObject() == rec.object)) Connect(*j);
    else if (j->b2joint && j->ownIsStatic && j->joint->gameObject() == rec.object) Connect(*j);
  }
  return rec;
}

void PhysicsWorld::Impl::DestroyBody(Rigidbody2D& rb) {
  BodyRecord* rec = Find(rb);
  if (!rec) return;
  const b2Vec2 v = rec->body->GetLinearVelocity();
  // The velocities are kept on the component, so a body made later by EnsureBody carries on with
  // them.
  rb.velocity_ = FromB2(v);
  rb.angularVelocity_ = rec->body->GetAngularVelocity() * kRadToDeg;
  // Stays set until the joints are reconnected at the end, so no lookup made on the way picks this
  // rigidbody again.
  removing_ = &rb;
  std::vector<JointRecord*> affected;
  for (auto& j : joints_) {
    if (j->own == rec || j->connected == rec) {
      // Box2D destroys a body's joints along with it, which would leave b2joint dangling, so they
      // are taken apart first.
      Disconnect(*j);
      affected.push_back(j.get());
    }
  }
  // A copy, because Detach removes entries from rec->colliders while this loop runs.
  const auto hosted = rec->colliders;
  for (ColliderRecord* cr : hosted) {
    Detach(*cr);
    Collider2D& c = *cr->collider;
    if (!c.IsActiveAndEnabled()) continue;  // it leaves physics itself in a moment
    Rigidbody2D* next = LiveRigidbodyFor(*c.gameObject(), &rb);
    BodyRecord& host = next ? EnsureBody(*next) : AcquireStaticBody(*c.gameObject());
    // EnsureBody may just have created the next body and attached this collider in its own pass;
    // attaching it again would double its fixtures.
    if (!cr->host) Attach(*cr, host);
  }
  b2world.DestroyBody(rec->body);
  RemoveFromOrder(*rec);
  // Frees the record, so rec must not be used after this.
  rigidbodies_.erase(&rb);
  // A joint that lost its own body may hold on through the object's static body instead.
  for (JointRecord* j : affected) Connect(*j);
  removing_ = nullptr;
}

// Colliders and joints of one object share this body. The use count is not raised here; for a
// collider Attach does that.
BodyRecord& PhysicsWorld::Impl::AcquireStaticBody(GameObject& object) {
  auto it = staticBodies_.find(&object);
  if (it != staticBodies_.end()) return *it->second;
  auto owned = std::make_unique<BodyRecord>();
  BodyRecord& rec = *owned;
  rec.object = &object;
  const Transform& t = object.transform();
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position = tether::ToB2(t.position().xy());
  def.angle = B2Safe(t.rotation() * kDegToRad);
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rec);
  rec.body = b2world.CreateBody(&def);
  rec.syncedPosition = t.position().xy();
  rec.syncedRotation = t.rotation();
  rec.syncedVersion = t.version();
  staticBodies_.emplace(&object, std::move(owned));
  AddToOrder(rec);
  return rec;
}

void PhysicsWorld::Impl::ReleaseStaticBody(BodyRecord& rec) {
  // Does nothing for a rigidbody's record or while there are users left. Otherwise the record is
  // freed, and the caller's reference is dead on return.
  if (rec.rigidbody || rec.users > 0) return;
  b2world.DestroyBody(rec.body);
  RemoveFromOrder(rec);
  staticBodies_.erase(rec.object);
}

void PhysicsWorld::Impl::AddToOrder(BodyRecord& rec) {
  rec.index = bodies_.size();
  bodies_.push_back(&rec);
  hasRigidbody_.push_back(rec.rigidbody != nullptr);
  Watch(rec);
}

void PhysicsWorld::Impl::RemoveFromOrder(BodyRecord& rec) {
  Unwatch(rec);
  BodyRecord* last = bodies_.back();
  bodies_[rec.index] = last;
  hasRigidbody_[rec.index] = hasRigidbody_.back();
  last->index = rec.index;
  bodies_.pop_back();
  hasRigidbody_.pop_back();
}

PhysicsWorld::Impl::OnObject& PhysicsWorld::Impl::OnObjectOf(const GameObject& object) {
  auto [it, added] = onObject_.try_emplace(&object);
  // The parent is noted only when the entry is new; TakeMoves compares against it to spot
  // re-parenting and updates it.
  if (added) it->second.parent = object.parent();
  return it->second;
}

void PhysicsWorld::Impl::Watch(BodyRecord& rec) {
  OnObjectOf(*rec.object).bodies.push_back(&rec);
  world.WatchMoves(*rec.object);
}

void PhysicsWorld::Impl::Unwatch(BodyRecord& rec) {
  if (auto it = onObject_.find(rec.object); it != onObject_.end()) {
    std::erase(it->second.bodies, &rec);
    // The entry is shared by the object's bodies and colliders, so it goes only when both lists
    // are empty.
    if (it->second.bodies.empty() && it->second.colliders.empty()) onObject_.erase(it);
  }
  world.UnwatchMoves(*rec.object);
}

void PhysicsWorld::Impl::Watch(ColliderRecord& rec) {
  GameObject& object = *rec.collider->gameObject();
  OnObjectOf(object).colliders.push_back(&rec);
  world.WatchMoves(object);
}

void PhysicsWorld::Impl::Unwatch(ColliderRecord& rec) {
  // Reads the object through the collider, so this has to run while the component and the record
  // still exist.
  GameObject& object = *rec.collider->gameObject();
  if (auto it = onObject_.find(&object); it != onObject_.end()) {
    std::erase(it->second.colliders, &rec);
    if (it->second.bodies.empty() && it->second.colliders.empty()) onObject_.erase(it);
  }
  world.UnwatchMoves(object);
}

// Only for a rigidbody's record, as rec.rigidbody is dereferenced unchecked.
void PhysicsWorld::Impl::ApplySettings(BodyRecord& rec) {
  const Rigidbody2D& rb = *rec.rigidbody;
  b2Body& body = *rec.body;
  if (body.GetType() != ToB2(rb.bodyType_)) body.SetType(ToB2(rb.bodyType_));
  body.SetGravityScale(B2Safe(rb.gravityScale_));
  body.SetLinearDamping(std::max(0.0f, B2Safe(rb.linearDrag_)));
  body.SetAngularDamping(std::max(0.0f, B2Safe(rb.angularDrag_)));
  body.SetFixedRotation(rb.freezeRotation_);
  body.SetBullet(rb.isBullet_);
  // Must follow SetType and SetFixedRotation: when these change something, Box2D recomputes the
  // mass from the fixtures and would overwrite the wanted one.
  ApplyMass(rec);
  if (body.GetType() != b2_staticBody) body.SetAwake(true);
}

void PhysicsWorld::Impl::ApplyMass(BodyRecord& rec) {
  if (!rec.rigidbody || rec.body->GetType() != b2_dynamicBody) return;
  const float wanted = B2Safe(rec.rigidbody->mass_);
  if (!(wanted > 0)) return;  // density 1 over the colliders' area, as Box2D computed it
  b2MassData data;
  // Box2D gives the inertia about the body's origin, not about the centre of mass.
  rec.body->GetMassData(&data);
  // Same centre, inertia scaled with the mass: as if every collider's density were scaled.
  const float k = data.mass > 0 ? wanted / data.mass : 0.0f;
  const float centreTerm = data.mass * b2Dot(data.center, data.center);
  // Takes off the centre's share, scales the rest and adds the share for the new mass. With mass
  // 2, inertia 10, a squared centre distance of 1 and 4 wanted, k is 2 and the result is (10 - 2)
  // * 2 + 4 = 20. Without any mass to scale from, the inertia is 0.
  data.I = k > 0 ? (data.I - centreTerm) * k + wanted * b2Dot(data.center, data.center) : 0.0f;
  data.mass = wanted;
  rec.body->SetMassData(&data);
}

void PhysicsWorld::Impl::Wake(BodyRecord& rec) {
  if (rec.body->GetType() != b2_staticBody) rec.body->SetAwake(true);
  // A static or teleported body does not wake what it now touches or leaves behind.
  for (b2ContactEdge* e = rec.body->GetContactList(); e; e = e->next) {
    // The contacts still name the neighbours from before the move, while the area query below
    // finds those at the new place. Both are needed.
    if (e->other->GetType() != b2_staticBody) e->other->SetAwake(true);
  }
  WakeQuery wake;
  for (b2Fixture* f = rec.body->GetFixtureList(); f; f = f->GetNext()) {
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) b2world.QueryAABB(&wake, f->GetAABB(i));
  }
}

// --- Colliders -------------------------------------------------------------------------------

ColliderRecord* PhysicsWorld::Impl::Find(const Collider2D& c) const {
  auto it = colliders_.find(&c);
  return it == colliders_.end() ? nullptr : it->second.get();
}

ColliderRecord* PhysicsWorld::Impl::FindSerial(std::uint64_t serial) const {
  auto it = bySerial_.find(serial);
  return it == bySerial_.end() ? nullptr : it->second;
}

// Adding a collider twice, or one without an object, does nothing.
void PhysicsWorld::Impl::AddCollider(Collider2D& c) {
  if (Find(c) || !c.gameObject()) return;
  auto owned = std::make_unique<ColliderRecord>();
  ColliderRecord& rec = *owned;
  rec.collider = &c;
  rec.serial = nextSerial_++;
  Rigidbody2D* rb = LiveRigidbodyFor(*c.gameObject(), nullptr);
  // Runs before the collider is registered, so the collider pass inside EnsureBody cannot see it
  // and the Attach below is the only one.
  BodyRecord& host = rb ? EnsureBody(*rb) : AcquireStaticBody(*c.gameObject());
  colliders_.emplace(&c, std::move(owned));
  bySerial_[rec.serial] = &rec;
  rec.index = colliderOrder_.size();
  colliderOrder_.push_back(&rec);
  Watch(rec);
  Attach(rec, host);
}

void PhysicsWorld::Impl::RemoveCollider(Collider2D& c) {
  ColliderRecord* rec = Find(c);
  if (!rec) return;
  // Comes first, while the serial can still be looked up.
  triggers.DropCollider(rec->serial);  // OnTriggerExit hooks may run here
  // Hooks can change the collider map, so the earlier pointer is not used again.
  rec = Find(c);
  if (!rec) return;  // a hook already took it out
  if (rec->host) Detach(*rec);
  Unwatch(*rec);
  ColliderRecord* last = colliderOrder_.back();
  // The same swap with the last entry as in RemoveFromOrder; the moved record's index has to
  // follow.
  colliderOrder_[rec->index] = last;
  last->index = rec->index;
  colliderOrder_.pop_back();
  bySerial_.erase(rec->serial);
  colliders_.erase(&c);
}

// Expects a record without a host. The host is set before the fixtures are built on it, and the
// mass is applied afterwards because Box2D recomputes it as fixtures are added.
void PhysicsWorld::Impl::Attach(ColliderRecord& rec, BodyRecord& host) {
  rec.host = &host;
  host.colliders.push_back(&rec);
  if (!host.rigidbody) ++host.users;
  BuildFixtures(rec);
  ApplyMass(host);
  Wake(host);
}

void PhysicsWorld::Impl::Detach(ColliderRecord& rec) {
  BodyRecord* host = rec.host;
  if (!host) return;
  // Needs rec.host, so it comes before the pointer is cleared.
  DestroyFixtures(rec);
  std::erase(host->colliders, &rec);
  rec.host = nullptr;
  if (host->rigidbody) {
    ApplyMass(*host);
  } else {
    --host->users;
    // May free the host, so nothing below may touch it.
    ReleaseStaticBody(*host);
  }
}

void PhysicsWorld::Impl::DestroyFixtures(ColliderRecord& rec) {
  for (b2Fixture* f : rec.fixtures) {
    // Read before DestroyFixture frees the fixture. The count lets Step skip the trigger pass when
    // there are no sensors.
    if (f->IsSensor()) --sensorFixtures_;
    rec.host->body->DestroyFixture(f);
  }
  rec.fixtures.clear();
}

void PhysicsWorld::Impl::BuildFixtures(ColliderRecord& rec) {
  const Collider2D& c = *rec.collider;
  for (const BuiltShape& shape : ShapeBuilder::Build(c, *rec.host->object)) {
    b2FixtureDef def;
    // Points into the loop's own shape; that is enough, since CreateFixture makes its own copy.
    def.shape = std::visit([](const auto& s) -> const b2Shape* { return &s; }, shape);
    // With a density of 1 the mass equals the area, and ApplyMass then scales the total to what
    // the rigidbody asks for.
    def.density = 1;
    def.friction = std::max(0.0f, B2Safe(c.friction_));
    def.restitution = std::max(0.0f, B2Safe(c.bounciness_));
    def.isSensor = c.isTrigger_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rec);
    rec.fixtures.push_back(rec.host->body->CreateFixture(&def));
    if (def.isSensor) ++sensorFixtures_;
  }
  const Transform& t = c.gameObject()->transform();
  // The version and scale are noted together so that SyncTransforms can tell whether these
  // fixtures are out of date.
  rec.builtVersion = t.version();
  rec.builtScale = t.lossyScale().xy();
}

void PhysicsWorld::Impl::Rebuild(ColliderRecord& rec) {
  BodyRecord* host = rec.host;
  // A collider without a host has no fixtures to replace; Attach builds them when it gets one.
  if (!host) return;
  DestroyFixtures(rec);
  BuildFixtures(rec);
  ApplyMass(*host);
  Wake(*host);
}

// --- Step ------------------------------------------------------------------------------------

void PhysicsWorld::Impl::SyncBody(BodyRecord& rec) {
  const Transform& t = rec.object->transform();
  // A root object's pose changes only through its own transform; a child's also through its parents.
  if (!rec.object->parent() && t.version() == rec.syncedVersion) return;
  // Stored before the pose is compared, so a change that leaves the pose as it was is not looked
  // at again for a root object.
  rec.syncedVersion = t.version();
  const Vec2 p = t.position().xy();
  const float r = t.rotation();
  if (p == rec.syncedPosition && r == rec.syncedRotation) return;
  rec.syncedPosition = p;
  rec.syncedRotation = r;
  // Places the body directly, without sweeping through what lies between. Wake follows because
  // neighbours would otherwise sleep on.
  rec.body->SetTransform(tether::ToB2(p), B2Safe(r * kDegToRad));
  Wake(rec);
}

void PhysicsWorld::Impl::TakeMoves() {
  world.TakeWatchedMoves([this](GameObject& object) {
    auto it = onObject_.find(&object);
    // Nothing of physics is left on this object.
    if (it == onObject_.end()) return;
    OnObject& on = it->second;
    // Compared with the parent seen last time, since a new parent can shift the world pose without
    // a new transform version.
    const bool reparented = on.parent != object.parent();
    on.parent = object.parent();
    for (BodyRecord* b : on.bodies) {
      // Re-parented without keeping its place, an object is elsewhere with its transform untouched.
      if (reparented) b->syncedVersion = ~std::uint64_t{0};
      movedBodies_.push_back(b);
    }
    for (ColliderRecord* c : on.colliders) {
      if (reparented) c->builtVersion = ~std::uint64_t{0};  // its place on its body may differ
      movedColliders_.push_back(c);
    }
  });
}

void PhysicsWorld::Impl::SyncTransforms() {
  // Only what may have moved is visited: the bodies and colliders on objects that the world
  // listed since the last sync. They go in body (then collider) order, as a walk over all of
  // them would, so that the simulation does not depend on the shortcut.
  TakeMoves();
  const auto byIndex = [](const auto* a, const auto* b) { return a->index < b->index; };
  std::sort(movedBodies_.begin(), movedBodies_.end(), byIndex);
  // The records were collected above and are only visited here, so each list can be cleared for
  // reuse after its loop.
  for (BodyRecord* b : movedBodies_) SyncBody(*b);
  movedBodies_.clear();
  std::sort(movedColliders_.begin(), movedColliders_.end(), byIndex);
  for (ColliderRecord* moved : movedColliders_) {
    ColliderRecord& rec = *moved;
    if (!rec.host) continue;
    const Transform& t = rec.collider->gameObject()->transform();
    if (t.version() == rec.builtVersion) continue;
    // A collider on a child moved by code against its body, or a rescaled collider, is rebuilt.
    if (rec.collider->gameObject() != rec.host->object || t.lossyScale().xy() != rec.builtScale) {
      Rebuild(rec);
    } else {
      // On the host's own object and at the same scale, the fixtures move along with the body, so
      // noting the version is enough.
      rec.builtVersion = t.version();
    }
  }
  movedColliders_.clear();
}

void PhysicsWorld::Impl::Step(float dt) {
  SyncTransforms();
  // MovePosition and MoveRotation reach only Rigidbody2D records.
  ForEachRigidbodyRecord([dt](BodyRecord& b) {
    if (!b.moveTarget && !b.moveRotation) return;
    b2Body& body = *b.body;
    b.restoreVelocity = true;
    b.velocityBeforeMove = body.GetLinearVelocity();
    b.angularVelocityBeforeMove = body.GetAngularVelocity();
    if (b.moveTarget) body.SetLinearVelocity(tether::ToB2((*b.moveTarget - FromB2(body.GetPosition())) / dt));
    if (b.moveRotation) body.SetAngularVelocity(B2Safe((*b.moveRotation * kDegToRad - body.GetAngle()) / dt));
    body.SetAwake(true);
    b.moveTarget.reset();
    b.moveRotation.reset();
  });
  const auto stepStart = std::chrono::steady_clock::now();
  b2world.Step(dt, 8, 3);
  stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - stepStart).count();
  ForEachRigidbodyRecord([](BodyRecord& b) {
    if (!b.restoreVelocity) return;
    b.restoreVelocity = false;
    b.body->SetLinearVelocity(b.velocityBeforeMove);
    b.body->SetAngularVelocity(b.angularVelocityBeforeMove);
  });
  WriteBack();
  if (sensorFixtures_ > 0 || !triggers.empty()) triggers.AfterStep(b2world);
}

void PhysicsWorld::Impl::WriteBack() {
  ForEachRigidbodyRecord([](BodyRecord& b) {
    if (b.body->GetType() == b2_staticBody) return;
    const Vec2 p = FromB2(b.body->GetPosition());
    const float r = b.body->GetAngle() * kRadToDeg;
    if (p == b.syncedPosition && r == b.syncedRotation && !b.object->parent()) return;
    Transform& t = b.object->transform();
    t.SetPoseFromPhysics({p.x, p.y, t.position().z}, r);
    if (b.object->parent()) {
      b.syncedPosition = t.position().xy();
      b.syncedRotation = t.rotation();
    } else {
      b.syncedPosition = p;
      b.syncedRotation = r;
    }
    b.syncedVersion = t.version();
  });
}

}  // namespace tether
