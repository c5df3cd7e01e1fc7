/*
 * Keeps a short history of the object's world positions and draws it as a strip that narrows and
 * changes colour along its length. LateUpdate feeds Record, which drops old points from the front
 * of points_ and appends new ones at the back, so the list stays in order of birth. Draw walks
 * that list backwards to build path_, measures it, and hands width and colour samples to mesh_.
 * The scratch buffers are members so that their capacity carries over from one frame to the next.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/render/TextureStore.h"
#include "platform/core/Transform.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace tether {

TrailRenderer::TrailRenderer() {
  points_.reserve(kMaxPoints);
  strip_.reserve(kMaxPoints + 1);  // the head is drawn before the recorded points
  path_.reserve(kMaxPoints + 1);
  mesh_.Reserve(kMaxPoints + 1);
}

// Index 0 is the oldest point. An index out of range gives a zero vector, not an error.
Vec3 TrailRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? points_[static_cast<std::size_t>(index)].position : Vec3{};
}

// With the default widths of 0.2 and 0 and no curve keys, t = 0.25 gives 0.15 before the
// multiplier.
float TrailRenderer::WidthAt(float t) const {
  if (widthCurve.length() > 0) return widthCurve.Evaluate(t) * widthMultiplier;
  return Lerp(startWidth, endWidth, t) * widthMultiplier;
}

void TrailRenderer::Record(Vec3 position, double now) {
  // Points are in order of birth, so counting stops at the first one still young enough. A point
  // aged exactly `time` stays.
  std::size_t expired = 0;
  while (expired < points_.size() && now - points_[expired].born > time) ++expired;
  points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(expired));
  if (!emitting) return;
  // The empty test must come first, because back() needs an element.
  if (points_.empty() || (position - points_.back().position).Magnitude() >= minVertexDistance) {
    // Making room before the push keeps the size within the reserved capacity, so push_back does
    // not reallocate.
    if (points_.size() >= kMaxPoints) points_.erase(points_.begin());
    points_.push_back({position, now});
  }
}

void TrailRenderer::LateUpdate() { Record(transform().position(), world().clock().time()); }

bool TrailRenderer::Bounds(Vec2& min, Vec2& max) const {
  if (points_.empty()) return false;
  // The box starts from the object itself, since the strip reaches ahead of the last recorded
  // point while emitting.
  min = max = transform().position().xy();
  for (const auto& p : points_) {
    min = {std::min(min.x, p.position.x), std::min(min.y, p.position.y)};
    max = {std::max(max.x, p.position.x), std::max(max.y, p.position.y)};
  }
  const float pad = std::max({WidthAt(0), WidthAt(0.5f), WidthAt(1)});
  min -= Vec2{pad, pad};
  max += Vec2{pad, pad};
  return true;
}

void TrailRenderer::Draw(RenderContext& ctx) {
  if (points_.empty() || !ctx.white) return;
  // Head first: the object itself while it emits, then the recorded points newest to oldest.
  std::vector<Vec2>& path = path_;
  path.clear();
  if (emitting) path.push_back(transform().position().xy());
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) path.push_back(it->position.xy());
  // While emitting, one recorded point is enough, as the head supplies the second; otherwise two
  // are needed.
  if (path.size() < 2) return;
  float total = 0;
  for (std::size_t i = 1; i < path.size(); ++i) total += (path[i] - path[i - 1]).Magnitude();
  // All points coincide, and the division by total below would have no meaning.
  if (total <= 0) return;
  strip_.clear();
  float along = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (i > 0) along += (path[i] - path[i - 1]).Magnitude();
    // Fractions follow distance, not point count: segments of length 1 and 3 give t = 0, 0.25 and
    // 1.
    const float t = along / total;
    strip_.push_back({path[i], WidthAt(t), colorGradient.Evaluate(t)});
  }
  mesh_.Build(strip_, *ctx.white);
  ctx.list.AddMesh(DrawSpace::World, sortingLayer, sortingOrder, ctx.white->texture, mesh_.vertices(), mesh_.indices(),
                   additive ? kAdditive : kAlphaBlend);
}

TETHER_REGISTER(TrailRenderer, "TrailRenderer",
    .Field("time", &TrailRenderer::time)
    .Doc("lifetime of a point, seconds of game time")
    .Field("widthCurve", &TrailRenderer::widthCurve)
    .Doc("width over 0..1, head to tail (times widthMultiplier); empty: startWidth to endWidth")
    .Field("widthMultiplier", &TrailRenderer::widthMultiplier)
    .Field("startWidth", &TrailRenderer::startWidth)
    .Doc("world units at the head")
    .Field("endWidth", &TrailRenderer::endWidth)
    .Doc("world units at the tail")
    .Field("colorGradient", &TrailRenderer::colorGradient)
    .Doc("colour and alpha over 0..1, head to tail")
    .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
    .Doc("world units moved before a new point")
    .Field("emitting", &TrailRenderer::emitting)
    .Field("additive", &TrailRenderer::additive)
    .Field<SortingLayer>("sortingLayer", &TrailRenderer::sortingLayer)
    .Field<int>("sortingOrder", &TrailRenderer::sortingOrder)
    .StateFn("positionCount", [](const TrailRenderer& r) { return r.positionCount(); }));

}  // namespace tether
