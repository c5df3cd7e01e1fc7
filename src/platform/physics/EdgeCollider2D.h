#pragma once
// A polyline collider, solid from both sides (ground lines, slopes, walls).
#include <utility>
#include <vector>

#include "platform/physics/Collider2D.h"

namespace tether {

class EdgeCollider2D final : public Collider2D {
 public:
  /// Polyline in local units; at least two points.
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> points) { points_ = std::move(points); ShapeChanged(); }

  ShapeKind shapeKind() const override { return ShapeKind::Edge; }

 private:
  friend struct Registration<EdgeCollider2D>;
  std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace tether
