#pragma once
// The wrapping rope on the character: a tap fires a rope toward the tapped point and the
// character hangs from what it strikes on a distance joint. While it swings the rope wraps
// around the corners of polygon colliders that come between the character and the pivot and
// unwraps when the character swings back; the "Vertical" axis climbs it; a release drops it.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace tether {

template <class C>
struct Registration;

class DistanceJoint2D;
class GameObject;
class LineRenderer;
class PolygonCollider2D;
class Rigidbody2D;
class SpriteRenderer;
struct RaycastHit2D;

class RopeSystem final : public Component {
 public:
  Ref<LineRenderer> ropeRenderer;              ///< draws the rope through every wrap point
  std::vector<std::string> ropeLayerMask;      ///< layers the rope strikes and wraps around
  float climbSpeed = 3;                        ///< world units/s of climbing either way
  Ref<GameObject> ropeHingeAnchor;             ///< the pivot: a rigid body and a sprite
  Ref<DistanceJoint2D> ropeJoint;              ///< keeps the character within reach of the pivot
  float ropeMaxCastDistance = 20;              ///< reach of a fired rope, and the longest rope, world units
  float minRopeLength = 1;                     ///< climbing stops at this length, world units

  void Awake() override;
  void Update() override;
  void OnTriggerStay(Collider2D& other) override;
  void OnTriggerExit(Collider2D& other) override;

  void HandleInput(Vec2 aimDirection);
  void ResetRope();
  void UpdateRopePositions();
  void HandleRopeLength();
  void HandleRopeUnwrap();
  void UnwrapRopePosition(int anchorIndex, int hingeIndex);
  /// The vertex of `polyCollider` nearest to the hit point, in world units, where the
  /// collider really places it (its transform and its own offset); (0, 0) for no vertices.
  Vec2 GetClosestColliderPointFromRaycastHit(const RaycastHit2D& hit, const PolygonCollider2D& polyCollider) const;

  bool attached() const { return ropeAttached; }
  const std::vector<Vec2>& positions() const { return ropePositions; }
  /// The side marker of a rope point (0 new, −1 / 1 the side last seen), or nullptr when the
  /// point is not in the rope.
  const int* Marker(Vec2 point) const;

 private:
  friend struct Registration<RopeSystem>;
  int* FindMarker(Vec2 point);
  void AddPoint(Vec2 point);
  /// The wrap check of the frame; false when the rope was dropped and the frame ends.
  bool WrapCheck();
  int LayerMaskBits() const;

  bool ropeAttached = false;
  Vec2 playerPosition;
  std::vector<Vec2> ropePositions;
  Ref<Rigidbody2D> ropeHingeAnchorRb;
  bool distanceSet = false;
  bool isColliding = false;
  // Exact float keys: a point is the same point only when both coordinates are equal.
  std::vector<std::pair<Vec2, int>> wrapPointsLookup;
  Ref<SpriteRenderer> ropeHingeAnchorSprite;
  std::vector<Vec3> line_;  // the drawn rope of the frame, kept for its room
  mutable std::vector<Vec2> corners_;  // scratch of the wrap check: the struck polygon in the world
};

}  // namespace tether
