#pragma once
// The physics of one world (2D, metres, gravity -9.81): bodies and colliders register here
// when they become active, each step follows code-moved transforms, simulates, writes the
// simulated poses back and reports trigger contacts to both sides.
//
// Components reach Box2D only through this class; Box2D itself stays in platform/box2d/.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.h"

namespace tether {

class Collider2D;
class Joint2D;
class Rigidbody2D;
class Transform;
class World;
enum class ForceMode2D;

/// The closest hit of a ray cast.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point;        ///< world position of the hit, metres
  Vec2 normal;       ///< surface normal at the hit (unit length)
  float distance = 0;  ///< metres from the origin
  float fraction = 0;  ///< distance / the cast's length
};

/// An axis-aligned box in world metres.
struct Bounds2D {
  Vec2 min, max;
  bool Contains(Vec2 p, float margin = 0) const {
    return p.x >= min.x - margin && p.x <= max.x + margin && p.y >= min.y - margin && p.y <= max.y + margin;
  }
  void Encapsulate(Vec2 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
};

/// What a path prediction assumes (see PhysicsWorld::PredictPath).
struct PathPrediction {
  float seconds = 1;          ///< how far ahead
  float step = 1.0f / 60;     ///< step length of the prediction, seconds
  std::optional<Vec2> position;  ///< start position instead of the body's own
  std::optional<Vec2> velocity;  ///< start velocity instead of the body's own (a throw)
  /// A force pushing the body through the prediction (newtons), asked before each step with the
  /// seconds from the start and the body's position then; none when empty.
  std::function<Vec2(float seconds, Vec2 position)> force;
  bool keepJoints = true;     ///< the body's connected joints hold it as they do now
  const Joint2D* attach = nullptr;  ///< a joint (on another object) taken as connected to the body now
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// One physics step of `dt` scaled seconds.
  void Step(float dt);
  /// Wall-clock seconds spent inside the simulation's own step so far (Box2D's share of a
  /// frame, for the benchmarks).
  double stepSeconds() const;
  /// Trigger contacts that began or ended so far (events, as opposed to steady frames).
  std::uint64_t triggerChanges() const;

  // --- Settings and queries (game code uses Physics2D) ------------------------------------
  Vec2 gravity() const;
  void SetGravity(Vec2 metresPerSecondSquared);
  /// Layers a and b (0..31) stop colliding and triggering each other; all pairs collide at start.
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  /// Whether ray casts and point tests see trigger colliders (default true).
  bool queriesHitTriggers = true;

  std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask);
  Collider2D* OverlapPoint(Vec2 point, int layerMask);
  Collider2D* OverlapCircle(Vec2 centre, float radius, int layerMask);
  /// Every collider that the collider's shapes touch on their way from where physics has them
  /// now through `translation`, nearest first (ties: the earlier made). One it already overlaps
  /// comes at distance 0. Colliders on its own body, and layers its layer does not collide with,
  /// are left out. A hit's point is where the shapes meet; its normal points from the hit
  /// collider toward the moving one. `hits` is cleared first (keep it: reused, it stops
  /// allocating); returns how many.
  std::size_t Cast(const Collider2D& collider, Vec2 translation, std::vector<RaycastHit2D>& hits, int layerMask);
  /// The world bounds of a live collider's shapes, as physics has them now.
  std::optional<Bounds2D> Bounds(const Collider2D& collider);
  /// Where the body's centre goes, one point per prediction step, if it flew alone: the same
  /// engine steps a copy of the body (its mass, drag, gravity scale) under the world's gravity,
  /// held by its joints (the other ends fixed where they are) and no colliders. Empty when the
  /// body is not live.
  std::vector<Vec2> PredictPath(const Rigidbody2D& body, const PathPrediction& ask);

  // --- Used by the physics components -------------------------------------------------------
  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body);
  /// Pushes the body's settings (type, mass, drag, gravity scale, rotation lock, bullet).
  void ApplyBodySettings(Rigidbody2D& body);
  bool HasBody(const Rigidbody2D& body) const;
  Vec2 Velocity(const Rigidbody2D& body) const;
  void SetVelocity(Rigidbody2D& body, Vec2 metresPerSecond);
  float AngularVelocity(const Rigidbody2D& body) const;  ///< degrees per second
  void SetAngularVelocity(Rigidbody2D& body, float degreesPerSecond);
  void AddForce(Rigidbody2D& body, Vec2 force, ForceMode2D mode);
  void AddTorque(Rigidbody2D& body, float torque, ForceMode2D mode);
  Vec2 Position(const Rigidbody2D& body) const;
  float Rotation(const Rigidbody2D& body) const;  ///< degrees
  void MovePosition(Rigidbody2D& body, Vec2 target);
  void MoveRotation(Rigidbody2D& body, float degrees);
  float Mass(const Rigidbody2D& body) const;
  bool IsAwake(const Rigidbody2D& body) const;
  void SetAwake(Rigidbody2D& body, bool awake);

  void AddCollider(Collider2D& collider);
  void RemoveCollider(Collider2D& collider);
  /// Rebuilds the collider's shapes after a change of its size, offset, trigger flag or material.
  void RebuildCollider(Collider2D& collider);
  bool HasCollider(const Collider2D& collider) const;
  Rigidbody2D* AttachedRigidbody(const Collider2D& collider) const;
  bool IsTouchingLayers(const Collider2D& collider, int layerMask) const;

  void AddJoint(Joint2D& joint);
  void RemoveJoint(Joint2D& joint);
  /// Connects, reconnects or disconnects after a change of the connected body.
  void ReconnectJoint(Joint2D& joint);
  /// Pushes changed limits, motor, distance and spring settings to a connected joint.
  void ApplyJointSettings(Joint2D& joint);
  bool IsJointConnected(const Joint2D& joint) const;

  // Box2D lives behind this, in platform/box2d/. Being nested, it shares this class's
  // friendship with the components and Transform (simulated poses are not user moves).
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace tether
