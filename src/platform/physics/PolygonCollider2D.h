#pragma once
// A solid polygon collider; a concave outline is split into triangles.
#include <utility>
#include <vector>

#include "platform/physics/Collider2D.h"

namespace tether {

class PolygonCollider2D final : public Collider2D {
 public:
  /// Outline in local units, either winding; at least three points.
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> points) { points_ = std::move(points); ShapeChanged(); }

  ShapeKind shapeKind() const override { return ShapeKind::Polygon; }

 private:
  friend struct Registration<PolygonCollider2D>;
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace tether
