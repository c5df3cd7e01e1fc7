/*
 * Converts a collider's outline into Box2D shapes placed in the frame of the body that carries it.
 * Build maps each point through Placement, then checks the result against Box2D's limits on size,
 * spacing and area before making a shape, because Box2D asserts on or alters bad input. Convex
 * outlines within the vertex limit become one polygon; other outlines go through Triangulate and
 * are checked triangle by triangle. When nothing usable remains, a warning is logged and the list
 * comes back empty. No state is kept between calls.
 */
#include "platform/box2d/ShapeBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PolygonCollider2D.h"

namespace tether {

namespace {

// Shoelace sum, positive for counter-clockwise order: the unit square (0,0), (1,0), (1,1), (0,1)
// gives (0+1+1+0)/2 = 1, and the reverse order gives -1.
float SignedArea(const std::vector<b2Vec2>& p) {
  float a = 0;
  for (std::size_t i = 0, n = p.size(); i < n; ++i) a += b2Cross(p[i], p[(i + 1) % n]);
  return a * 0.5f;
}

// Box2D welds points closer than its slop and refuses slivers; catch both before it does.
// Points this far out would overflow the mass and inertia Box2D computes from them.
constexpr float kShapeLimit = 1e7f;

bool WithinLimit(b2Vec2 p) { return std::fabs(p.x) <= kShapeLimit && std::fabs(p.y) <= kShapeLimit; }  // false for NaN

bool Simulatable(const std::vector<b2Vec2>& p) {
  if (p.size() < 3 || p.size() > b2_maxPolygonVertices) return false;
  if (!std::all_of(p.begin(), p.end(), WithinLimit)) return false;
  for (std::size_t i = 0; i < p.size(); ++i) {
    // Every pair is compared, not just neighbours, since Box2D welds any two close points,
    // wherever they stand in the outline.
    for (std::size_t j = i + 1; j < p.size(); ++j) {
      if (b2DistanceSquared(p[i], p[j]) < b2_linearSlop * b2_linearSlop) return false;
    }
  }
  // The sign is dropped so both windings pass. With the default slop of 0.005 m the area must
  // exceed 0.0001 square metres.
  return std::fabs(SignedArea(p)) > 4 * b2_linearSlop * b2_linearSlop;
}

void Warn(const Collider2D& c, const char* what) {
  const GameObject* o = c.gameObject();
  Log::Warning(std::string(o ? o->name : "?") + ": " + what + "; the collider is left out of physics");
}

// Local collider points to the host body's frame.
class Placement {
 public:
  Placement(const Collider2D& c, const GameObject& host) : own_(*c.gameObject()), host_(host) {
    const Vec3 s = own_.transform().lossyScale();
    scale_ = {s.x, s.y};
    hostPosition_ = host.transform().position().xy();
    hostRotation_ = host.transform().rotation();
  }
  b2Vec2 operator()(Vec2 local) const {
    // On the body's own object only scale is applied, because the body itself carries position and
    // rotation. A child's point goes through world space instead.
    if (&own_ == &host_) return {local.x * scale_.x, local.y * scale_.y};
    const Vec2 world = own_.transform().TransformPoint(local).xy();
    return ToB2Local(world);
  }
  // A Box2D circle cannot become an ellipse, so the larger axis wins: scale (2,-3) turns radius
  // 0.5 into 1.5.
  float RadiusScale() const { return std::max(std::fabs(scale_.x), std::fabs(scale_.y)); }

 private:
  b2Vec2 ToB2Local(Vec2 world) const {
    // Undoes the host's position, then its rotation, but not its scale, so results stay in world
    // units. For a host at (5,0) turned 90 degrees, world (5,2) becomes (0,2) and then (2,0).
    const Vec2 r = Rotate(world - hostPosition_, -hostRotation_);
    return {r.x, r.y};
  }
  const GameObject& own_;
  const GameObject& host_;
  Vec2 scale_;
  Vec2 hostPosition_;
  float hostRotation_ = 0;
};

// Expects points that passed Simulatable and form a convex outline. Set builds the convex hull, so
// a winding flipped by negative scale is harmless, but a concave outline would be filled in.
void AddPolygon(std::vector<BuiltShape>& out, const std::vector<b2Vec2>& points) {
  b2PolygonShape shape;
  shape.Set(points.data(), static_cast<int32>(points.size()));
  out.emplace_back(shape);
}

}  // namespace

// Convex means that all corners turn the same way, whichever way that is; nearly straight corners
// have no say. Fewer than three points also count as convex, so callers still need Simulatable.
bool ShapeBuilder::IsConvex(const std::vector<b2Vec2>& p) {
  const std::size_t n = p.size();
  int sign = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const float cross = b2Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]);
    if (std::fabs(cross) < 1e-9f) continue;
    const int s = cross > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return true;
}

std::vector<std::vector<b2Vec2>> ShapeBuilder::Triangulate(std::vector<b2Vec2> poly) {
  std::vector<std::vector<b2Vec2>> out;
  // Counter-clockwise order is what lets a positive cross product mean a convex corner, both here
  // and in the inside test.
  if (SignedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
  // Points on an edge count as inside, so an ear that touches another vertex is not clipped.
  auto inside = [](b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
    return b2Cross(b - a, p - a) >= 0 && b2Cross(c - b, p - b) >= 0 && b2Cross(a - c, p - c) >= 0;
  };
  // Each pass clips one ear; a polygon that has none (self-crossing) stops the loop.
  while (poly.size() > 3) {
    const std::size_t n = poly.size();
    bool clipped = false;
    for (std::size_t i = 0; i < n && !clipped; ++i) {
      const b2Vec2 a = poly[(i + n - 1) % n], b = poly[i], c = poly[(i + 1) % n];
      if (b2Cross(b - a, c - b) <= 0) continue;  // reflex corner
      bool empty = true;
      for (std::size_t j = 0; j < n && empty; ++j) {
        if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
        empty = !inside(poly[j], a, b, c);
      }
      if (!empty) continue;
      // Each clip removes one vertex, so a simple outline of n points yields n - 2 triangles: an L
      // of six points gives four.
      out.push_back({a, b, c});
      poly.erase(poly.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    if (!clipped) break;
  }
  if (poly.size() == 3) out.push_back(poly);
  return out;
}

std::vector<BuiltShape> ShapeBuilder::Build(const Collider2D& c, const GameObject& host) {
  std::vector<BuiltShape> out;
  const Placement place(c, host);
  const Vec2 o = c.offset();
  switch (c.shapeKind()) {
    case Collider2D::ShapeKind::Box: {
      const Vec2 h = static_cast<const BoxCollider2D&>(c).size() * 0.5f;
      std::vector<b2Vec2> corners{place(o + Vec2{-h.x, -h.y}), place(o + Vec2{h.x, -h.y}),
                                  place(o + Vec2{h.x, h.y}), place(o + Vec2{-h.x, h.y})};
      if (!Simulatable(corners)) { Warn(c, "a box collider is too small or too large"); break; }
      AddPolygon(out, corners);
      break;
    }
    case Collider2D::ShapeKind::Circle: {
      b2CircleShape shape;
      shape.m_p = place(o);
      shape.m_radius = static_cast<const CircleCollider2D&>(c).radius() * place.RadiusScale();
      // Written as a negated comparison so that a NaN radius fails too; negative radii end here as
      // well.
      if (!(shape.m_radius > b2_linearSlop)) { Warn(c, "a circle collider is too small"); break; }
      if (!(shape.m_radius <= kShapeLimit) || !WithinLimit(shape.m_p)) { Warn(c, "a circle collider is too large"); break; }
      out.emplace_back(shape);
      break;
    }
    case Collider2D::ShapeKind::Polygon: {
      std::vector<b2Vec2> outline;
      for (Vec2 p : static_cast<const PolygonCollider2D&>(c).points()) outline.push_back(place(o + p));
      // A convex outline with more points than one Box2D polygon can hold is cut into triangles as
      // well.
      if (outline.size() <= b2_maxPolygonVertices && IsConvex(outline)) {
        if (Simulatable(outline)) AddPolygon(out, outline);
      } else {
        for (const auto& triangle : Triangulate(outline)) {
          // Slivers are dropped one by one and the other triangles kept; the warning comes only if
          // none is left.
          if (Simulatable(triangle)) AddPolygon(out, triangle);
        }
      }
      if (out.empty()) Warn(c, "a polygon collider needs at least three distinct points enclosing an area, within 1e7 metres");
      break;
    }
    case Collider2D::ShapeKind::Edge: {
      const auto& points = static_cast<const EdgeCollider2D&>(c).points();
      // Separate two-sided segments: Box2D chains collide from one side only.
      for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const b2Vec2 a = place(o + points[i]), b = place(o + points[i + 1]);
        if (!WithinLimit(a) || !WithinLimit(b) || b2DistanceSquared(a, b) < b2_linearSlop * b2_linearSlop) continue;
        b2EdgeShape shape;
        shape.SetTwoSided(a, b);
        out.emplace_back(shape);
      }
      if (out.empty()) Warn(c, "an edge collider needs at least two distinct points");
      break;
    }
  }
  return out;
}

}  // namespace tether
