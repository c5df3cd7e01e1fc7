#pragma once
// The Box2D side of a PhysicsWorld: one b2World and the records that tie components to its
// bodies, fixtures and joints. Private to platform/box2d/.
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/box2d/LayerFilter.h"
#include "platform/box2d/PhysicsRecords.h"
#include "platform/box2d/TriggerTracker.h"
#include "platform/physics/PhysicsWorld.h"

namespace tether {

class GameObject;
class HingeJoint2D;

/// Pushes a spring's or distance joint's length and softness, or a hinge's limits and motor,
/// to its Box2D joint (the live world and path predictions share these).
void ConfigureDistance(const Joint2D& joint, b2DistanceJoint& d);
void ConfigureHinge(const HingeJoint2D& hinge, b2RevoluteJoint& r);

struct PhysicsWorld::Impl {
  explicit Impl(World& world);
  ~Impl();

  World& world;
  b2World b2world{b2Vec2(0.0f, -9.81f)};
  LayerFilter filter;
  TriggerTracker triggers;

  // --- Bodies ------------------------------------------------------------------------------
  BodyRecord* Find(const Rigidbody2D& rb) const;
  /// The body of a live Rigidbody2D, made on first use; it takes over the colliders below it.
  BodyRecord& EnsureBody(Rigidbody2D& rb);
  /// Hands the body's colliders to the next body up (or static bodies) and destroys it.
  void DestroyBody(Rigidbody2D& rb);
  BodyRecord& AcquireStaticBody(GameObject& object);
  void ReleaseStaticBody(BodyRecord& body);
  void ApplySettings(BodyRecord& body);
  /// Box2D resets mass from density on every fixture change; scale it to the asked mass.
  void ApplyMass(BodyRecord& body);

  // --- Colliders ---------------------------------------------------------------------------
  ColliderRecord* Find(const Collider2D& c) const;
  ColliderRecord* FindSerial(std::uint64_t serial) const;
  void AddCollider(Collider2D& c);
  void RemoveCollider(Collider2D& c);
  void Rebuild(ColliderRecord& rec);
  /// The live Rigidbody2D nearest up the collider's object chain, other than `excluded`.
  Rigidbody2D* LiveRigidbodyFor(const GameObject& object, const Rigidbody2D* excluded) const;

  // --- Joints ------------------------------------------------------------------------------
  JointRecord* Find(const Joint2D& j) const;
  void Connect(JointRecord& rec);
  void Disconnect(JointRecord& rec);
  void ApplyJointSettings(JointRecord& rec);

  // --- Step --------------------------------------------------------------------------------
  /// Bodies follow transforms that code changed (teleports, moving parents, scale).
  void SyncTransforms();
  void Step(float dt);
  double stepSeconds = 0;  // inside b2World::Step, summed

  // --- Queries -----------------------------------------------------------------------------
  // Scratch lists of collider casts, kept so that a cast every frame allocates nothing.
  std::vector<b2Fixture*> castFound;
  std::vector<std::pair<const ColliderRecord*, RaycastHit2D>> castBest;
  void WriteBack();

 private:
  void Attach(ColliderRecord& rec, BodyRecord& host);
  void Detach(ColliderRecord& rec);
  void DestroyFixtures(ColliderRecord& rec);
  void BuildFixtures(ColliderRecord& rec);
  void SyncBody(BodyRecord& body);
  void Wake(BodyRecord& body);
  void AddToOrder(BodyRecord& body);
  void RemoveFromOrder(BodyRecord& body);
  void DisconnectJointsOn(const BodyRecord& body);
  // The records on each object, which the world lists when code moves or re-parents it.
  void Watch(BodyRecord& body);
  void Unwatch(BodyRecord& body);
  void Watch(ColliderRecord& rec);
  void Unwatch(ColliderRecord& rec);
  /// Turns the world's watched moves into the records to look at in this sync.
  void TakeMoves();

  std::unordered_map<const Rigidbody2D*, std::unique_ptr<BodyRecord>> rigidbodies_;
  std::unordered_map<const GameObject*, std::unique_ptr<BodyRecord>> staticBodies_;
  std::vector<BodyRecord*> bodies_;  // creation order with swap removal: same run, same order
  // Beside bodies_, place for place: whether the record is a Rigidbody2D's. Only those move by
  // themselves or take MovePosition, so the step's walks read this packed list and look at no
  // static collider body (thousands in a long level, each a cache miss).
  std::vector<std::uint8_t> hasRigidbody_;
  template <class Fn>
  void ForEachRigidbodyRecord(Fn&& fn) {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
      if (hasRigidbody_[i]) fn(*bodies_[i]);
    }
  }
  std::unordered_map<const Collider2D*, std::unique_ptr<ColliderRecord>> colliders_;
  std::unordered_map<std::uint64_t, ColliderRecord*> bySerial_;
  std::vector<ColliderRecord*> colliderOrder_;
  std::vector<std::unique_ptr<JointRecord>> joints_;
  struct OnObject {
    std::vector<BodyRecord*> bodies;
    std::vector<ColliderRecord*> colliders;
    const GameObject* parent = nullptr;  // as last seen: a change is a re-parenting
  };
  std::unordered_map<const GameObject*, OnObject> onObject_;
  OnObject& OnObjectOf(const GameObject& object);
  // The bodies and colliders whose objects the world listed since the last sync (scratch lists).
  std::vector<BodyRecord*> movedBodies_;
  std::vector<ColliderRecord*> movedColliders_;
  std::uint64_t nextSerial_ = 1;
  int sensorFixtures_ = 0;
  const Rigidbody2D* removing_ = nullptr;  // the body DestroyBody is taking apart

 public:
  int sensorFixtures() const { return sensorFixtures_; }
  const std::vector<BodyRecord*>& bodies() const { return bodies_; }
  const std::vector<std::unique_ptr<JointRecord>>& joints() const { return joints_; }
  std::vector<std::unique_ptr<JointRecord>>& mutableJoints() { return joints_; }
};

}  // namespace tether
