#pragma once
// Turns a collider's outline into Box2D shapes in its host body's frame: scaled by the
// object's scale, placed relative to the body when the collider sits on a child, concave
// polygons cut into triangles, edges made solid from both sides.
#include <variant>
#include <vector>

#include <box2d/box2d.h>

namespace tether {

class Collider2D;
class GameObject;

using BuiltShape = std::variant<b2PolygonShape, b2CircleShape, b2EdgeShape>;

class ShapeBuilder {
 public:
  /// The shapes of `collider` on the body of `host`; empty (with a warning) when the
  /// outline is too small or too broken to simulate.
  static std::vector<BuiltShape> Build(const Collider2D& collider, const GameObject& host);

  /// Splits a simple polygon (either winding) into triangles by ear clipping.
  static std::vector<std::vector<b2Vec2>> Triangulate(std::vector<b2Vec2> outline);
  static bool IsConvex(const std::vector<b2Vec2>& outline);
};

}  // namespace tether
