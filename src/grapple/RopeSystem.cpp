/*
 * Swings the character on a rope that bends around polygon corners. ropePositions lists the fixed
 * points from the struck one to the current pivot, and the joint only ever spans the last stretch,
 * pivot to character. Each Update aims, looks for a new corner, moves the pivot and line, climbs,
 * reads the button and then looks for a corner to leave. AddPoint, UnwrapRopePosition and
 * ResetRope keep the point list and its side markers in step. distanceSet false asks
 * UpdateRopePositions to measure the joint's length anew.
 */
#include "grapple/RopeSystem.h"

#include <cstdio>

#include "grapple/RopeRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/DistanceJoint2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/TypeRegistry.h"

namespace tether {

namespace {
float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
// Corners a rope is given room for at the start (it wraps past them, allocating then).
constexpr std::size_t kRopeRoom = 64;
// Corners of a rock the wrap check looks at (the physics keeps polygons to 8).
constexpr std::size_t kPolygonRoom = 8;
}  // namespace

void RopeSystem::Awake() {
  // The joint stays off until a shot strikes something; enabled earlier it would hold the
  // character with no rope out.
  if (ropeJoint) ropeJoint->SetEnabled(false);
  playerPosition = transform().position().xy();
  // Room for the rope's corners now: swinging and wrapping then allocate nothing.
  ropePositions.reserve(kRopeRoom);
  wrapPointsLookup.reserve(kRopeRoom);
  // The drawn line has one point more than the rope: the character's end.
  line_.reserve(kRopeRoom + 1);
  corners_.reserve(kPolygonRoom);
  if (ropeRenderer) ropeRenderer->Reserve(kRopeRoom + 1);
  if (ropeHingeAnchor) {
    ropeHingeAnchorRb = ropeHingeAnchor->GetComponent<Rigidbody2D>();
    ropeHingeAnchorSprite = ropeHingeAnchor->GetComponent<SpriteRenderer>();
  }
}

int RopeSystem::LayerMaskBits() const {
  int bits = 0;
  for (const std::string& name : ropeLayerMask) {
    const int layer = LayerMask::NameToLayer(name);
    // One bit per layer: layers 3 and 5 give 8 + 32 = 40. A name that gives a negative number is
    // skipped, as shifting by it is undefined.
    if (layer >= 0) bits |= 1 << layer;
  }
  return bits;
}

const int* RopeSystem::Marker(Vec2 point) const {
  for (const auto& [p, marker] : wrapPointsLookup) {
    // Exact comparison of floats works because AddPoint stores the very same value in both lists.
    if (p == point) return &marker;
  }
  return nullptr;
}

// Casting const away is valid here because this method is itself called on a non-const object.
int* RopeSystem::FindMarker(Vec2 point) { return const_cast<int*>(Marker(point)); }

void RopeSystem::AddPoint(Vec2 point) {
  ropePositions.push_back(point);
  // Marker 0 means that no side has been recorded yet; HandleRopeUnwrap fills it in with −1 or 1.
  wrapPointsLookup.emplace_back(point, 0);
}

void RopeSystem::Update() {
  // 1. Aim at the pointer.
  Vec2 aim{1, 0};
  if (const Camera* cam = Camera::MainOf(world())) {
    const Vec2 pointer = cam->ScreenToWorldPoint(Vec3(world().input().mousePosition())).xy();
    aim = rope::AimDirection(transform().position().xy(), pointer);
  }
  // 2. Where the character is this frame.
  playerPosition = transform().position().xy();
  // 3. Wrap around a corner that came between the character and the pivot.
  if (ropeAttached && !ropePositions.empty() && !WrapCheck()) return;
  // Runs straight after the wrap check so that a new corner becomes the pivot, with its length
  // measured, before climbing changes that length.
  UpdateRopePositions();
  HandleRopeLength();
  HandleInput(aim);
  HandleRopeUnwrap();
}

// Returns false only when it has reset the rope, which makes Update skip the rest of the frame;
// finding nothing to wrap on returns true.
bool RopeSystem::WrapCheck() {
  const Vec2 pivot = ropePositions.back();
  const Vec2 toPivot = pivot - playerPosition;
  // The ray stops 0.1 short of the pivot so that it does not strike the surface the pivot lies on.
  // Closer than that there is no ray left to cast.
  const float length = toPivot.Magnitude() - 0.1f;
  if (length <= 0) return true;
  const auto hit = Physics2D::Raycast(playerPosition, toPivot.Normalized(), length, LayerMaskBits());
  if (!hit) return true;
  const auto* polygon = dynamic_cast<const PolygonCollider2D*>(hit->collider);
  if (!polygon) return true;  // boxes and circles do not wrap the rope
  const Vec2 corner = GetClosestColliderPointFromRaycastHit(*hit, *polygon);
  // The ray grazing the pivot's own polygon right beside the pivot is not a new wrap.
  if (corner == pivot) return true;
  if (Marker(corner)) {
    ResetRope();  // the rope came back onto one of its own points
    return false;
  }
  AddPoint(corner);
  // The joint still holds the length to the old pivot; this makes UpdateRopePositions measure to
  // the new corner in the same frame.
  distanceSet = false;
  return true;
}

Vec2 RopeSystem::GetClosestColliderPointFromRaycastHit(const RaycastHit2D& hit,
                                                       const PolygonCollider2D& polyCollider) const {
  std::vector<Vec2>& world = corners_;
  // The buffer is a member reused between calls, so it is emptied first and keeps its capacity.
  world.clear();
  const Transform& t = polyCollider.transform();
  // The collider's offset is in local space, so it is added before the transform applies rotation
  // and scale.
  for (Vec2 p : polyCollider.points()) world.push_back(t.TransformPoint(Vec3(p + polyCollider.offset())).xy());
  const int best = rope::ClosestVertex(world, hit.point);
  return best < 0 ? Vec2{} : world[static_cast<std::size_t>(best)];
}

void RopeSystem::UpdateRopePositions() {
  if (!ropeAttached || ropePositions.empty()) return;
  if (ropeRenderer) {
    line_.assign(ropePositions.begin(), ropePositions.end());
    // The character comes last, after the corners in rope order, so the line ends at the body.
    line_.push_back(transform().position());
    ropeRenderer->SetPositions(line_);
  }
  const Vec2 pivot = ropePositions.back();
  if (ropeHingeAnchorRb) ropeHingeAnchorRb->transform().SetPosition(Vec3(pivot));
  // Measured once for each new pivot. Measuring every frame would overwrite the climbed length and
  // let the rope stretch with the swing.
  if (!distanceSet) {
    if (ropeJoint) ropeJoint->SetDistance(Distance(transform().position().xy(), pivot));
    distanceSet = true;
  }
}

void RopeSystem::HandleRopeLength() {
  if (!ropeJoint || !ropeAttached) return;
  const float axis = world().input().GetAxis("Vertical");
  const float step = world().clock().deltaTime() * climbSpeed;
  // Shortening needs the axis fully up and no contact, so the rope does not pull the character
  // into what it touches. Lengthening takes any downward value and works during contact. With
  // climbSpeed 3 and a frame of 0.02 seconds a step is 0.06.
  if (axis >= 1 && !isColliding) {
    ropeJoint->SetDistance(rope::ClimbedLength(ropeJoint->distance(), -step, minRopeLength, ropeMaxCastDistance));
  } else if (axis < 0) {
    ropeJoint->SetDistance(rope::ClimbedLength(ropeJoint->distance(), step, minRopeLength, ropeMaxCastDistance));
  }
}

void RopeSystem::HandleInput(Vec2 aimDirection) {
  const Input& in = world().input();
  if (in.GetMouseButtonDown(0)) {
    if (ropeAttached) return;  // a press while the rope is out is ignored, its release too
    if (ropeRenderer) ropeRenderer->SetEnabled(true);
    const auto hit = Physics2D::Raycast(playerPosition, aimDirection, ropeMaxCastDistance, LayerMaskBits());
    if (hit) {
      ropeAttached = true;
      if (auto* body = GetComponent<Rigidbody2D>()) body->AddForce({0, 2}, ForceMode2D::Impulse);
      // The struck point is the first entry and stays the far end of the rope until a reset;
      // corners are added after it.
      AddPoint(hit->point);
      // The pivot goes to the struck point now: left where the last rope ended, the first
      // physics step would yank the character toward that old place.
      if (ropeHingeAnchorRb) ropeHingeAnchorRb->transform().SetPosition(Vec3(hit->point));
      if (ropeJoint) {
        // The length is set before the joint is enabled, so the joint does not act with the
        // previous rope's length.
        ropeJoint->SetDistance(Distance(playerPosition, hit->point));
        ropeJoint->SetEnabled(true);
      }
      if (ropeHingeAnchorSprite) ropeHingeAnchorSprite->SetEnabled(true);
    } else {
      // A miss hides the line again, which was switched on before the cast.
      if (ropeRenderer) ropeRenderer->SetEnabled(false);
      ropeAttached = false;
      if (ropeJoint) ropeJoint->SetEnabled(false);
    }
  }
  // A release that reaches this line ends the rope whether or not one is attached; resetting with
  // no rope out is harmless to the empty lists.
  if (in.GetMouseButtonUp(0)) ResetRope();
}

void RopeSystem::ResetRope() {
  if (ropeJoint) ropeJoint->SetEnabled(false);
  ropeAttached = false;
  if (ropeRenderer) {
    const Vec3 here = transform().position();
    // The renderer is not disabled here: both points are put on the character, which leaves a line
    // of no length.
    ropeRenderer->SetPositions({here, here});
  }
  // Both lists are cleared together; a marker left behind would make a later wrap on that corner
  // look like a return to the rope's own point.
  ropePositions.clear();
  wrapPointsLookup.clear();
  if (ropeHingeAnchorSprite) ropeHingeAnchorSprite->SetEnabled(false);
}

void RopeSystem::HandleRopeUnwrap() {
  // A single point is the struck one, which the rope cannot come off by swinging; unwrapping needs
  // a corner after it.
  if (ropePositions.size() < 2) return;
  const int hingeIndex = static_cast<int>(ropePositions.size()) - 1, anchorIndex = hingeIndex - 1;
  const Vec2 anchor = ropePositions[static_cast<std::size_t>(anchorIndex)];
  const Vec2 hinge = ropePositions[static_cast<std::size_t>(hingeIndex)];
  int* marker = FindMarker(hinge);
  if (!marker) {
    char where[64];
    std::snprintf(where, sizeof where, "(%.1f, %.1f)", static_cast<double>(hinge.x), static_cast<double>(hinge.y));
    Log::Error(std::string("We were not tracking hingePosition (") + where + ") in the look up dictionary.");
    return;
  }
  // The side of the rope's last straight part that the character is on; crossing to the
  // other side takes the rope off the corner.
  const int side = rope::SideOf(anchor, hinge, playerPosition);
  // A fresh marker of 0 never equals −side, so the first check just records the side. Say it
  // records 1: when the character crosses over, side is −1, −side is 1, and the corner is dropped.
  // One corner at most comes off per frame.
  if (*marker == -side) {
    UnwrapRopePosition(anchorIndex, hingeIndex);
  } else {
    *marker = side;
  }
}

void RopeSystem::UnwrapRopePosition(int anchorIndex, int hingeIndex) {
  const Vec2 pivot = ropePositions[static_cast<std::size_t>(anchorIndex)];
  // Both points are copied before the erasures below, which would shift or remove the entries.
  const Vec2 removed = ropePositions[static_cast<std::size_t>(hingeIndex)];
  // Forgetting the marker lets the rope wrap on this corner again later without WrapCheck treating
  // it as a repeat.
  std::erase_if(wrapPointsLookup, [&](const auto& entry) { return entry.first == removed; });
  ropePositions.erase(ropePositions.begin() + hingeIndex);
  if (ropeHingeAnchorRb) ropeHingeAnchorRb->transform().SetPosition(Vec3(pivot));
  if (ropeJoint) ropeJoint->SetDistance(Distance(transform().position().xy(), pivot));
  // The length to the earlier point has just been measured, so the next UpdateRopePositions must
  // not measure it again.
  distanceSet = true;
}

void RopeSystem::OnTriggerStay(Collider2D& /*other*/) { isColliding = true; }
// When two triggers overlap the character, leaving one clears the flag until the next stay call
// for the other sets it again.
void RopeSystem::OnTriggerExit(Collider2D& /*other*/) { isColliding = false; }

TETHER_REGISTER(RopeSystem, "RopeSystem",
    .About("The pivot (`ropeHingeAnchor`) carries a kinematic Rigidbody2D and a SpriteRenderer.")
    .Field("ropeRenderer", &RopeSystem::ropeRenderer)
    .Field("ropeLayerMask", &RopeSystem::ropeLayerMask)
    .Doc("layer names the rope strikes and wraps around")
    .Field("climbSpeed", &RopeSystem::climbSpeed)
    .Doc("world units/s")
    .Field("ropeHingeAnchor", &RopeSystem::ropeHingeAnchor)
    .Field("ropeJoint", &RopeSystem::ropeJoint)
    .Field("ropeMaxCastDistance", &RopeSystem::ropeMaxCastDistance)
    .Doc("reach and longest rope, world units")
    .Field("minRopeLength", &RopeSystem::minRopeLength)
    .Doc("shortest rope climbing leaves, world units")
    .State("ropeAttached", &RopeSystem::ropeAttached)
    .State("playerPosition", &RopeSystem::playerPosition)
    .State("ropePositions", &RopeSystem::ropePositions)
    .State("distanceSet", &RopeSystem::distanceSet)
    .State("isColliding", &RopeSystem::isColliding));

}  // namespace tether
