#pragma once
// Draws a polyline through a list of points (the grappling rope: 0 points when free, 2 while
// attached), its width and colour blended from start to end along its length.
#include <initializer_list>
#include <span>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/StripMesh.h"

namespace tether {

class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> positions;   ///< world units (or local to the object without useWorldSpace)
  float startWidth = 0.1f;       ///< world units at the first point
  float endWidth = 0.1f;         ///< world units at the last point
  Color startColor;
  Color endColor;
  bool useWorldSpace = true;

  int positionCount() const { return static_cast<int>(positions.size()); }
  /// Grows with points at the origin or drops the last points.
  void SetPositionCount(int count);
  /// Ignored outside 0..positionCount − 1.
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const;
  /// Replaces the points, reusing the list's room (no allocation when it has held as many).
  void SetPositions(std::span<const Vec3> points) { positions.assign(points.begin(), points.end()); }
  void SetPositions(std::initializer_list<Vec3> points) { positions.assign(points); }

  /// Room for a line of `points` points, so that setting and drawing one allocates nothing.
  void Reserve(std::size_t points);

  bool Bounds(Vec2& min, Vec2& max) const override;
  void Draw(RenderContext& context) override;

 private:
  Vec2 WorldPoint(std::size_t i) const;
  std::vector<StripMesh::Point> points_;
  StripMesh mesh_;
};

}  // namespace tether
