#pragma once
// Physics queries and settings of the running world, for game code: ray casts, point and
// circle tests, collider bounds, path prediction, gravity, and which layers collide.
#include <optional>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsWorld.h"

namespace tether {

class Collider2D;
class Rigidbody2D;

class Physics2D {
 public:
  static constexpr int kAllLayers = ~0;

  /// The closest collider on a layer in `layerMask` along the ray, within `distance` metres.
  /// A ray that starts inside a collider does not hit that collider.
  static std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance = 1e5f,
                                             int layerMask = kAllLayers);
  /// A collider on those layers that contains the point (the earliest made, when several do).
  static Collider2D* OverlapPoint(Vec2 point, int layerMask = kAllLayers);
  static Collider2D* OverlapCircle(Vec2 centre, float radius, int layerMask = kAllLayers);
  /// What the collider would touch moving by `translation` (see PhysicsWorld::Cast): a swept
  /// test for something that moves further in a frame than it is wide.
  static std::size_t Cast(const Collider2D& collider, Vec2 translation, std::vector<RaycastHit2D>& hits,
                          int layerMask = kAllLayers);
  /// The collider's world bounds; empty while it is not live.
  static std::optional<Bounds2D> Bounds(const Collider2D& collider);
  /// Where a body would fly (see PhysicsWorld::PredictPath), one point per step.
  static std::vector<Vec2> PredictPath(const Rigidbody2D& body, const PathPrediction& ask);

  static Vec2 gravity();  ///< m/s², (0, -9.81) at start
  static void SetGravity(Vec2 metresPerSecondSquared);
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  /// Whether ray casts and overlap tests see trigger colliders (default true).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
};

}  // namespace tether
