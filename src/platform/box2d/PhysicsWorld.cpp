// The PhysicsWorld contract on Box2D 2.4: component calls land on their records, queries
// run against the b2World after it has followed any transforms code moved.
#include "platform/physics/PhysicsWorld.h"

#include <box2d/b2_distance.h>

#include <algorithm>
#include <cmath>

#include "platform/box2d/PhysicsWorldImpl.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace tether {

namespace {

// A fixture whose user data holds no record is refused here, so callers may use RecordOf(f)
// without a check once this returns true. hitTriggers matters for sensors only; the layer mask
// applies to both kinds.
bool Queryable(const b2Fixture* f, int layerMask, bool hitTriggers) {
  const ColliderRecord* rec = RecordOf(f);
  return rec && (hitTriggers || !f->IsSensor()) && LayerFilter::InMask(LayerFilter::LayerOf(f), layerMask);
}

// Keeps the closest fixture along the ray; ties go to the earlier registered collider.
class ClosestRay final : public b2RayCastCallback {
 public:
  ClosestRay(int mask, bool triggers) : mask_(mask), triggers_(triggers) {}
  // Box2D reads the return value: -1 skips this fixture and leaves the ray as it is, while a
  // fraction cuts the ray off there. After a hit at 0.4 a fixture at 0.7 no longer counts, one at
  // 0.25 replaces it, and one at exactly 0.4 can still arrive and is settled by serial.
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    if (!Queryable(f, mask_, triggers_)) return -1;
    const ColliderRecord* rec = RecordOf(f);
    if (!best || fraction < fraction_ || (fraction == fraction_ && rec->serial < best->serial)) {
      best = rec;
      point_ = point;
      normal_ = normal;
      fraction_ = fraction;
    }
    return fraction;
  }
  const ColliderRecord* best = nullptr;
  b2Vec2 point_{0, 0}, normal_{0, 0};
  float fraction_ = 1;

 private:
  int mask_;
  bool triggers_;
};

// Collects the earliest registered collider whose fixture passes a test.
template <class Test>
class FirstOverlap final : public b2QueryCallback {
 public:
  FirstOverlap(int mask, bool triggers, Test test) : mask_(mask), triggers_(triggers), test_(test) {}
  // Returning true keeps the query going. It must not stop at the first match, because Box2D's
  // tree reports fixtures in its own order, not in registration order. The tree compares bounding
  // boxes only, so test_ makes the exact check.
  bool ReportFixture(b2Fixture* f) override {
    if (!Queryable(f, mask_, triggers_) || !test_(f)) return true;
    const ColliderRecord* rec = RecordOf(f);
    if (!best || rec->serial < best->serial) best = rec;
    return true;
  }
  const ColliderRecord* best = nullptr;

 private:
  int mask_;
  bool triggers_;
  Test test_;
};

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}
// Defaulted here and not in the class, because unique_ptr needs the complete Impl type to delete
// it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
  // Zero, negative and NaN steps are all dropped by this test; Impl::Step divides by dt.
  if (dt > 0) impl_->Step(dt);
}

double PhysicsWorld::stepSeconds() const { return impl_->stepSeconds; }
std::uint64_t PhysicsWorld::triggerChanges() const { return impl_->triggers.changes(); }

Vec2 PhysicsWorld::gravity() const { return FromB2(impl_->b2world.GetGravity()); }
void PhysicsWorld::SetGravity(Vec2 g) {
  impl_->b2world.SetGravity(ToB2(g));
  // Box2D skips sleeping bodies, so without this a resting body would ignore the new gravity until
  // something else woke it.
  for (b2Body* b = impl_->b2world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  impl_->filter.SetLayersCollide(a, b, !ignore);
  for (b2Body* body = impl_->b2world.GetBodyList(); body; body = body->GetNext()) {
    // Box2D consults the contact filter again only for fixtures flagged this way; existing
    // contacts would otherwise keep the old answer.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
  }
}
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !impl_->filter.LayersCollide(a, b); }

std::optional<RaycastHit2D> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  const Vec2 dir = direction.Normalized();
  // Written as a negation so that a NaN distance is rejected along with zero and negative ones.
  if (dir.SqrMagnitude() == 0 || !(distance > 0)) return std::nullopt;
  distance = std::min(distance, 1e5f);  // "infinite" casts still need an end point
  // Code may have moved transforms since the last step; the sync brings the bodies along before
  // the ray is cast.
  impl_->SyncTransforms();
  ClosestRay ray(layerMask, queriesHitTriggers);
  impl_->b2world.RayCast(&ray, ToB2(origin), ToB2(origin + dir * distance));
  if (!ray.best) return std::nullopt;
  // dir has unit length, so the fraction converts straight to a distance: 0.25 along a cast of 10
  // is 2.5. For a cast shortened to 1e5 the fraction refers to the shortened length.
  return RaycastHit2D{ray.best->collider, FromB2(ray.point_), FromB2(ray.normal_), ray.fraction_ * distance,
                      ray.fraction_};
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, int layerMask) {
  impl_->SyncTransforms();
  const b2Vec2 p = ToB2(point);
  // Edge and chain shapes have no inside, so Box2D's TestPoint is false for them and only solid
  // shapes are found.
  auto test = [p](const b2Fixture* f) { return f->TestPoint(p); };
  FirstOverlap<decltype(test)> query(layerMask, queriesHitTriggers, test);
  b2AABB box;
  // The box only gathers candidates, and the slop gives it some area around the point; the test
  // above still uses the exact point.
  box.lowerBound = p - b2Vec2(b2_linearSlop, b2_linearSlop);
  box.upperBound = p + b2Vec2(b2_linearSlop, b2_linearSlop);
  impl_->b2world.QueryAABB(&query, box);
  return query.best ? query.best->collider : nullptr;
}

Collider2D* PhysicsWorld::OverlapCircle(Vec2 centre, float radius, int layerMask) {
  impl_->SyncTransforms();
  b2CircleShape circle;
  // A zero or negative radius becomes a tiny circle, so the call then acts much like a point test
  // that can also meet edges.
  circle.m_radius = std::max(radius, b2_linearSlop);
  b2Transform at;
  at.Set(ToB2(centre), 0);
  auto test = [&](const b2Fixture* f) {
    // A chain has one child per segment and b2TestOverlap compares a single pair of children, so
    // all of them are tried until one overlaps.
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      if (b2TestOverlap(&circle, 0, f->GetShape(), i, at, f->GetBody()->GetTransform())) return true;
    }
    return false;
  };
  FirstOverlap<decltype(test)> query(layerMask, queriesHitTriggers, test);
  b2AABB box;
  box.lowerBound = ToB2(centre) - b2Vec2(circle.m_radius, circle.m_radius);
  box.upperBound = ToB2(centre) + b2Vec2(circle.m_radius, circle.m_radius);
  impl_->b2world.QueryAABB(&query, box);
  return query.best ? query.best->collider : nullptr;
}

namespace {
// Gathers candidates into a vector owned by the caller, emptied first so its storage is reused. A
// fixture with several children has one tree proxy per child and can be listed more than once.
class AllInBox final : public b2QueryCallback {
 public:
  explicit AllInBox(std::vector<b2Fixture*>& found) : found_(found) { found_.clear(); }
  bool ReportFixture(b2Fixture* f) override {
    found_.push_back(f);
    return true;
  }

 private:
  std::vector<b2Fixture*>& found_;
};
}  // namespace

// Sweeps the collider's shapes along translation from where its body stands now, and leaves one
// hit per collider met, nearest first. Nothing is moved. An unregistered collider gives an empty
// list and 0.
std::size_t PhysicsWorld::Cast(const Collider2D& collider, Vec2 translation, std::vector<RaycastHit2D>& hits,
                               int layerMask) {
  hits.clear();
  impl_->SyncTransforms();
  const ColliderRecord* own = impl_->Find(collider);
  if (!own) return 0;
  const b2Vec2 move = ToB2(translation);
  const float length = move.Length();
  auto& best = impl_->castBest;
  best.clear();
  // Merges hits so that a collider built from several fixtures or children, or listed twice by the
  // query, keeps its nearest one. With a length of 4, fractions 0.6 and then 0.3 leave 0.3 and a
  // distance of 1.2.
  auto keep = [&](const ColliderRecord* rec, float fraction, b2Vec2 point, b2Vec2 normal) {
    auto it = std::find_if(best.begin(), best.end(), [rec](const auto& b) { return b.first == rec; });
    const RaycastHit2D hit{rec->collider, FromB2(point), FromB2(normal), fraction * length, fraction};
    if (it == best.end())
      best.emplace_back(rec, hit);
    else if (fraction < it->second.fraction)
      it->second = hit;
  };
  for (b2Fixture* mine : own->fixtures) {
    const b2Body* body = mine->GetBody();
    const b2Transform& from = body->GetTransform();
    const b2Shape* shape = mine->GetShape();
    for (int32 i = 0; i < shape->GetChildCount(); ++i) {
      b2AABB start;
      shape->ComputeAABB(&start, from, i);
      b2AABB swept;
      // The box covers both the start and the end of the sweep. For x from 0 to 1 and a move of
      // -3, the lower bound is min(0, -3) = -3 and the upper is max(1, -2) = 1.
      swept.lowerBound = b2Min(start.lowerBound, start.lowerBound + move);
      swept.upperBound = b2Max(start.upperBound, start.upperBound + move);
      AllInBox query(impl_->castFound);
      impl_->b2world.QueryAABB(&query, swept);
      for (b2Fixture* f : impl_->castFound) {
        // Leaves out everything on the collider's own body, siblings included, and whatever the
        // collision filter would let it pass through.
        if (f->GetBody() == body || !Queryable(f, layerMask, queriesHitTriggers) ||
            !impl_->filter.ShouldCollide(mine, f))
          continue;
        const b2Transform& at = f->GetBody()->GetTransform();
        for (int32 j = 0; j < f->GetShape()->GetChildCount(); ++j) {
          if (b2TestOverlap(shape, i, f->GetShape(), j, from, at)) {
            // Shapes that overlap at the start count as a hit at fraction 0. The point is then the
            // casting body's origin, and the normal is the reversed direction of travel: a move of
            // (3, 4) has length 5 and gives (-0.6, -0.8). A zero move has no direction, so its
            // normal is zero.
            keep(RecordOf(f), 0, from.p, length > 0 ? -(1 / length) * move : b2Vec2(0, 0));
            continue;
          }
          // Without a translation only the overlaps found above can be hits.
          if (length == 0) continue;
          b2ShapeCastInput in;
          // The target is proxy A and stays still while the cast shape is proxy B and moves, which
          // makes lambda the share of the translation covered.
          in.proxyA.Set(f->GetShape(), j);
          in.proxyB.Set(shape, i);
          in.transformA = at;
          in.transformB = from;
          in.translationB = move;
          b2ShapeCastOutput out;
          if (b2ShapeCast(&out, &in) && out.lambda <= 1) keep(RecordOf(f), out.lambda, out.point, out.normal);
        }
      }
    }
  }
  std::sort(best.begin(), best.end(), [](const auto& a, const auto& b) {
    // Equal fractions fall back to registration order, so the result does not depend on how the
    // tree listed the fixtures.
    return a.second.fraction != b.second.fraction ? a.second.fraction < b.second.fraction
                                                  : a.first->serial < b.first->serial;
  });
  for (const auto& b : best) hits.push_back(b.second);
  return hits.size();
}

// --- Bodies ----------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody2D& rb) { impl_->EnsureBody(rb); }
void PhysicsWorld::RemoveBody(Rigidbody2D& rb) { impl_->DestroyBody(rb); }
bool PhysicsWorld::HasBody(const Rigidbody2D& rb) const { return impl_->Find(rb) != nullptr; }

void PhysicsWorld::ApplyBodySettings(Rigidbody2D& rb) {
  // Without a body there is nothing to do: EnsureBody reads the settings from the component when
  // it makes one.
  if (BodyRecord* rec = impl_->Find(rb)) impl_->ApplySettings(*rec);
}

Vec2 PhysicsWorld::Velocity(const Rigidbody2D& rb) const {
  const BodyRecord* rec = impl_->Find(rb);
  return rec ? FromB2(rec->body->GetLinearVelocity()) : Vec2{};
}

void PhysicsWorld::SetVelocity(Rigidbody2D& rb, Vec2 v) {
  if (BodyRecord* rec = impl_->Find(rb)) rec->body->SetLinearVelocity(ToB2(v));
}

float PhysicsWorld::AngularVelocity(const Rigidbody2D& rb) const {
  const BodyRecord* rec = impl_->Find(rb);
  // Box2D works in radians and the component side in degrees, so angles are converted at this
  // boundary in both directions.
  return rec ? rec->body->GetAngularVelocity() * kRadToDeg : 0.0f;
}

void PhysicsWorld::SetAngularVelocity(Rigidbody2D& rb, float degreesPerSecond) {
  if (BodyRecord* rec = impl_->Find(rb)) rec->body->SetAngularVelocity(B2Safe(degreesPerSecond * kDegToRad));
}

// An impulse changes the velocity at once, while a force is gathered by Box2D and acts during the
// next step. Both wake the body; without a body the call does nothing.
void PhysicsWorld::AddForce(Rigidbody2D& rb, Vec2 force, ForceMode2D mode) {
  BodyRecord* rec = impl_->Find(rb);
  if (!rec) return;
  if (mode == ForceMode2D::Impulse) {
    rec->body->ApplyLinearImpulseToCenter(ToB2(force), true);
  } else {
    rec->body->ApplyForceToCenter(ToB2(force), true);
  }
}

void PhysicsWorld::AddTorque(Rigidbody2D& rb, float torque, ForceMode2D mode) {
  BodyRecord* rec = impl_->Find(rb);
  if (!rec) return;
  if (mode == ForceMode2D::Impulse) {
    rec->body->ApplyAngularImpulse(B2Safe(torque), true);
  } else {
    rec->body->ApplyTorque(B2Safe(torque), true);
  }
}

// Reads the body without syncing first, so a transform moved by code shows here only after the
// next query or step.
Vec2 PhysicsWorld::Position(const Rigidbody2D& rb) const {
  const BodyRecord* rec = impl_->Find(rb);
  return rec ? FromB2(rec->body->GetPosition()) : Vec2{};
}

float PhysicsWorld::Rotation(const Rigidbody2D& rb) const {
  const BodyRecord* rec = impl_->Find(rb);
  return rec ? rec->body->GetAngle() * kRadToDeg : 0.0f;
}

void PhysicsWorld::MovePosition(Rigidbody2D& rb, Vec2 target) {
  // Only stored here; Step turns it into a velocity. A second call before that step replaces the
  // first target.
  if (BodyRecord* rec = impl_->Find(rb)) rec->moveTarget = target;
}

void PhysicsWorld::MoveRotation(Rigidbody2D& rb, float degrees) {
  if (BodyRecord* rec = impl_->Find(rb)) rec->moveRotation = degrees;
}

float PhysicsWorld::Mass(const Rigidbody2D& rb) const {
  const BodyRecord* rec = impl_->Find(rb);
  // Box2D holds no mass for static and kinematic bodies, so the component's own value is reported
  // for them and when there is no body.
  if (!rec || rec->body->GetType() != b2_dynamicBody) return rb.mass_;
  return rec->body->GetMass();
}

bool PhysicsWorld::IsAwake(const Rigidbody2D& rb) const {
  const BodyRecord* rec = impl_->Find(rb);
  return rec && rec->body->IsAwake();
}

void PhysicsWorld::SetAwake(Rigidbody2D& rb, bool awake) {
  if (BodyRecord* rec = impl_->Find(rb)) rec->body->SetAwake(awake);
}

// --- Colliders -------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider2D& c) { impl_->AddCollider(c); }
void PhysicsWorld::RemoveCollider(Collider2D& c) { impl_->RemoveCollider(c); }
bool PhysicsWorld::HasCollider(const Collider2D& c) const { return impl_->Find(c) != nullptr; }

void PhysicsWorld::RebuildCollider(Collider2D& c) {
  if (ColliderRecord* rec = impl_->Find(c)) impl_->Rebuild(*rec);
}

Rigidbody2D* PhysicsWorld::AttachedRigidbody(const Collider2D& c) const {
  const ColliderRecord* rec = impl_->Find(c);
  // A collider on a static collider body has a host but no rigidbody, so it gives nullptr just
  // like an unregistered one.
  return rec && rec->host ? rec->host->rigidbody : nullptr;
}

bool PhysicsWorld::IsTouchingLayers(const Collider2D& c, int layerMask) const {
  const ColliderRecord* rec = impl_->Find(c);
  if (!rec || !rec->host) return false;
  // The list belongs to the whole body, so it also holds contacts of the other colliders on it. It
  // reflects the last step, as nothing is synced here.
  for (const b2ContactEdge* e = rec->host->body->GetContactList(); e; e = e->next) {
    const b2Contact* contact = e->contact;
    // A contact exists as soon as bounding boxes overlap; only a touching one has shapes that
    // meet.
    if (!contact->IsTouching()) continue;
    const b2Fixture* a = contact->GetFixtureA();
    const b2Fixture* b = contact->GetFixtureB();
    const b2Fixture* other = RecordOf(a) == rec ? b : (RecordOf(b) == rec ? a : nullptr);
    if (other && LayerFilter::InMask(LayerFilter::LayerOf(other), layerMask)) return true;
  }
  return false;
}

// --- Joints ----------------------------------------------------------------------------------

void PhysicsWorld::AddJoint(Joint2D& j) {
  if (impl_->Find(j)) return;
  auto& joints = impl_->mutableJoints();
  joints.push_back(std::make_unique<JointRecord>());
  // Records are held by unique_ptr, so their addresses stay valid while the vector grows. The
  // joint must be set before Connect. A record left without a b2joint stays in the list, where
  // EnsureBody tries it again when a body appears.
  joints.back()->joint = &j;
  impl_->Connect(*joints.back());
}

void PhysicsWorld::RemoveJoint(Joint2D& j) {
  JointRecord* rec = impl_->Find(j);
  if (!rec) return;
  // Must come before the erase, which frees the record and with it the pointer to the Box2D joint.
  impl_->Disconnect(*rec);
  std::erase_if(impl_->mutableJoints(), [rec](const auto& r) { return r.get() == rec; });
}

void PhysicsWorld::ReconnectJoint(Joint2D& j) {
  if (JointRecord* rec = impl_->Find(j)) impl_->Connect(*rec);
}

void PhysicsWorld::ApplyJointSettings(Joint2D& j) {
  if (JointRecord* rec = impl_->Find(j)) impl_->ApplyJointSettings(*rec);
}

bool PhysicsWorld::IsJointConnected(const Joint2D& j) const {
  const JointRecord* rec = impl_->Find(j);
  // A joint that is registered but still waiting for a body gives false.
  return rec && rec->b2joint;
}

}  // namespace tether
