/*
 * Builds a ribbon by pushing each point out to both sides along a normal and joining neighbouring
 * pairs with two triangles. Build clears its buffers but keeps their capacity, so Reserve pays off
 * for later ribbons. Its scratch list points into the caller's vector and is used only during the
 * call.
 */
#include "platform/render/StripMesh.h"

#include <algorithm>

#include "platform/render/TextureStore.h"

namespace tether {

void StripMesh::Reserve(std::size_t points) {
  points_.reserve(points);
  vertices_.reserve(2 * points);
  indices_.reserve(points > 1 ? 6 * (points - 1) : 0);
}

void StripMesh::Build(const std::vector<Point>& points, const Sprite& cell) {
  vertices_.clear();
  indices_.clear();
  // Drop repeated points: they have no direction.
  std::vector<const Point*>& pts = points_;
  pts.clear();
  for (const Point& p : points) {
    if (pts.empty() || (p.position - pts.back()->position).SqrMagnitude() > 1e-12f) pts.push_back(&p);
  }
  if (pts.size() < 2) return;
  const Vec2 uv = (cell.uvMin + cell.uvMax) * 0.5f;
  const std::size_t n = pts.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 prev = pts[i > 0 ? i - 1 : i]->position, next = pts[i + 1 < n ? i + 1 : i]->position;
    const Vec2 here = pts[i]->position;
    const Vec2 dirIn = (here - prev).Normalized(), dirOut = (next - here).Normalized();
    Vec2 dir = (i == 0) ? dirOut : (i + 1 == n ? dirIn : (dirIn + dirOut).Normalized());
    if (dir.SqrMagnitude() < 1e-12f) dir = dirIn;  // a full turn-back
    Vec2 normal{-dir.y, dir.x};
    float scale = 1;
    if (i > 0 && i + 1 < n) {
      // Miter: widen the join so segments keep their width, up to twice.
      const Vec2 segNormal{-dirIn.y, dirIn.x};
      // This is the cosine of half the turn: a right-angle turn gives 0.707 and a scale of 1.41,
      // and the floor of 0.5 is reached at 120 degrees.
      const float cosHalf = std::max(Vec2::Dot(normal, segNormal), 0.5f);
      scale = 1 / cosHalf;
    }
    const Vec2 offset = normal * (pts[i]->width * 0.5f * scale);
    const std::uint32_t rgba = DrawList::PackColor(pts[i]->color);
    vertices_.push_back({here.x + offset.x, here.y + offset.y, uv.x, uv.y, rgba});
    vertices_.push_back({here.x - offset.x, here.y - offset.y, uv.x, uv.y, rgba});
    if (i > 0) {
      const auto b = static_cast<std::uint32_t>(2 * i);
      // For i = 1, b is 2 and the triangles are 0, 1, 3 and 0, 3, 2.
      indices_.insert(indices_.end(), {b - 2, b - 1, b + 1, b - 2, b + 1, b});
    }
  }
}

}  // namespace tether
