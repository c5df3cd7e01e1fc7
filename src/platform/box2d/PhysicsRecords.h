#pragma once

#include <algorithm>
#include <cmath>
// What the Box2D backend keeps per body, collider and joint: the link between a component
// and its Box2D objects, and the pose physics last left its transform in.
#include <cstdint>
#include <optional>
#include <vector>

#include <box2d/box2d.h>

#include "platform/core/Math.h"

namespace tether {

class Collider2D;
class GameObject;
class Joint2D;
class Rigidbody2D;
struct ColliderRecord;

/// A Box2D body: a Rigidbody2D's, or the static body that carries the colliders and joint
/// ends of an object that has no Rigidbody2D.
struct BodyRecord {
  b2Body* body = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // nullptr for an object's static collider body
  GameObject* object = nullptr;
  int users = 0;  // colliders and joints holding a static collider body
  std::vector<ColliderRecord*> colliders;
  std::size_t index = 0;  // place in the backend's body order
  // The transform's world pose as physics last left it: any other pose is a move by code.
  Vec2 syncedPosition;
  float syncedRotation = 0;  // degrees
  std::uint64_t syncedVersion = ~std::uint64_t{0};

  // MovePosition / MoveRotation: reached through velocity during the next step.
  std::optional<Vec2> moveTarget;
  std::optional<float> moveRotation;  // degrees
  bool restoreVelocity = false;
  b2Vec2 velocityBeforeMove{0, 0};
  float angularVelocityBeforeMove = 0;
};

/// The fixtures of one collider on its host body.
struct ColliderRecord {
  Collider2D* collider = nullptr;
  BodyRecord* host = nullptr;
  std::vector<b2Fixture*> fixtures;
  std::uint64_t serial = 0;  // registration order: the key of trigger pairs
  std::size_t index = 0;     // place in the backend's collider order
  // What the shapes were built from; a change of either rebuilds them.
  std::uint64_t builtVersion = 0;
  Vec2 builtScale{1, 1};
};

/// A joint component and the Box2D joint it made while both of its bodies exist.
struct JointRecord {
  Joint2D* joint = nullptr;
  b2Joint* b2joint = nullptr;
  BodyRecord* own = nullptr;        // held while connected
  BodyRecord* connected = nullptr;
  bool ownIsStatic = false;         // `own` is a static collider body this joint holds a use of
};

inline ColliderRecord* RecordOf(const b2Fixture* fixture) {
  return reinterpret_cast<ColliderRecord*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

// Box2D asserts on non-finite input, and its float arithmetic overflows on huge magnitudes. Numbers
// from data files are bounded when read (see scene/NumberRange.h); whatever game code computes passes
// through here on its way in, so a NaN becomes 0 and a runaway value stops at the limit.
inline constexpr float kB2Limit = 1e8f;
inline float B2Safe(float v) { return std::isfinite(v) ? std::clamp(v, -kB2Limit, kB2Limit) : 0.0f; }
inline b2Vec2 ToB2(Vec2 v) { return {B2Safe(v.x), B2Safe(v.y)}; }
inline Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

}  // namespace tether
