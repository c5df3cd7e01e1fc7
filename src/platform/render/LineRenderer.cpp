/*
 * Turns a list of points into a strip mesh whose width and colour blend along its length. Draw
 * converts the points to world space, measures the line, fills points_ with a width and colour per
 * point, has mesh_ build the strip and hands its vertices and indices to the draw list. Bounds
 * uses the same conversion, so its box follows the drawn points.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "platform/render/TextureStore.h"
#include "platform/core/Transform.h"
#include "platform/scene/TypeRegistry.h"

namespace tether {

// A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<std::size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[static_cast<std::size_t>(index)] : Vec3{};
}

Vec2 LineRenderer::WorldPoint(std::size_t i) const {
  return useWorldSpace ? positions[i].xy() : transform().TransformPoint(positions[i]).xy();
}

bool LineRenderer::Bounds(Vec2& min, Vec2& max) const {
  // Fewer than two points make no segment, so there is no box and min and max stay untouched.
  if (positions.size() < 2) return false;
  min = max = WorldPoint(0);
  for (std::size_t i = 1; i < positions.size(); ++i) {
    const Vec2 p = WorldPoint(i);
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  // The widths are in world units even when the points are local, so the padding is added after
  // the conversion and is not scaled by the transform.
  const float pad = std::max(startWidth, endWidth);
  min -= Vec2{pad, pad};
  max += Vec2{pad, pad};
  return true;
}

void LineRenderer::Reserve(std::size_t points) {
  positions.reserve(points);
  points_.reserve(points);
  mesh_.Reserve(points);
}

void LineRenderer::Draw(RenderContext& ctx) {
  if (positions.size() < 2 || !ctx.white) return;
  // Width and colour follow the distance along the line, as the start and end values suggest.
  float total = 0;
  // The whole length has to be known before the first point is emitted, hence a separate pass.
  for (std::size_t i = 1; i < positions.size(); ++i) total += (WorldPoint(i) - WorldPoint(i - 1)).Magnitude();
  points_.clear();
  float along = 0;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (i > 0) along += (WorldPoint(i) - WorldPoint(i - 1)).Magnitude();
    // Points at x = 0, 1 and 4 give t = 0, 0.25 and 1, so the middle point takes a quarter of the
    // blend, not half. When all points coincide the total is 0 and each takes the start values.
    const float t = total > 0 ? along / total : 0;
    points_.push_back({WorldPoint(i), Lerp(startWidth, endWidth, t), Color::Lerp(startColor, endColor, t)});
  }
  mesh_.Build(points_, *ctx.white);
  ctx.list.AddMesh(DrawSpace::World, sortingLayer, sortingOrder, ctx.white->texture, mesh_.vertices(), mesh_.indices());
}

TETHER_REGISTER(LineRenderer, "LineRenderer",
    .Field("positions", &LineRenderer::positions)
    .Doc("world units (local without useWorldSpace)")
    .Field("startWidth", &LineRenderer::startWidth)
    .Doc("world units")
    .Field("endWidth", &LineRenderer::endWidth)
    .Doc("world units")
    .Field("startColor", &LineRenderer::startColor)
    .Field("endColor", &LineRenderer::endColor)
    .Field("useWorldSpace", &LineRenderer::useWorldSpace)
    .Field<SortingLayer>("sortingLayer", &LineRenderer::sortingLayer)
    .Field<int>("sortingOrder", &LineRenderer::sortingOrder)
    .StateFn("positionCount", [](const LineRenderer& r) { return r.positionCount(); }));

}  // namespace tether
