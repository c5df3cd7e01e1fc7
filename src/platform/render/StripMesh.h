#pragma once
// Turns a polyline with a width and a colour per point into a ribbon of triangles (line and
// trail renderers). Joins use the averaged normal of the two segments, limited so that sharp
// turns do not spike.
#include <cstdint>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/core/Math.h"

namespace tether {

struct Sprite;

class StripMesh {
 public:
  struct Point {
    Vec2 position;  ///< world units
    float width;    ///< world units
    Color color;
  };
  /// Builds the ribbon with texture coordinates inside `cell` (a plain cell of the atlas, so the
  /// ribbon shares the sprites' texture and batch). Fewer than two points build nothing.
  void Build(const std::vector<Point>& points, const Sprite& cell);
  /// Room for a ribbon of `points` points, so that building one that long allocates nothing.
  void Reserve(std::size_t points);

  const std::vector<DrawVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }

 private:
  std::vector<DrawVertex> vertices_;
  std::vector<const Point*> points_;  // scratch of Build: the points that have a direction
  std::vector<std::uint32_t> indices_;
};

}  // namespace tether
