/*
 * Paints antialiased shapes in memory on a float canvas whose colours are premultiplied by alpha.
 * Shapes are signed distances, negative inside; Blend() lays colour over a pixel, and ToRgba8()
 * turns the result into straight-alpha bytes.
 */
#include "platform/render/ArtCanvas.h"

#include <algorithm>
#include <cmath>

namespace tether {

ArtCanvas::ArtCanvas(int width, int height)
    : width_(width), height_(height), rgba_(static_cast<std::size_t>(width) * height * 4, 0.0f) {}

void ArtCanvas::Blend(int index, Color c, float coverage) {
  const float a = Clamp(c.a * coverage, 0, 1);
  if (a <= 0) return;
  float* px = &rgba_[static_cast<std::size_t>(index) * 4];
  // Source-over: red 1 at alpha 0.5 on an opaque 0.2 gives 0.5 + 0.1 = 0.6.
  px[0] = c.r * a + px[0] * (1 - a);
  px[1] = c.g * a + px[1] * (1 - a);
  px[2] = c.b * a + px[2] * (1 - a);
  px[3] = a + px[3] * (1 - a);
}

void ArtCanvas::Glow(Vec2 c, float radius, Color color, float falloff) {
  Fill([&](Vec2 p) { return Circle(p, c, radius); },
       [&](Vec2 p) {
         // t runs from 1 at the centre to 0 at the rim; halfway out, a falloff of 2 leaves a
         // quarter of the alpha.
         const float t = Clamp(1 - (p - c).Magnitude() / radius, 0, 1);
         Color out = color;
         out.a *= std::pow(t, falloff);
         return out;
       });
}

std::vector<std::uint8_t> ArtCanvas::ToRgba8() const {
  std::vector<std::uint8_t> out(rgba_.size());
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp(v, 0, 1) * 255)); };
  for (std::size_t i = 0; i < rgba_.size(); i += 4) {
    const float a = rgba_[i + 3];
    // Fully transparent texels keep white so that any straight-alpha filtering fades to the
    // tint rather than to black.
    const float inv = a > 1e-6f ? 1 / a : 0;
    // Divides the alpha back out: a stored 0.25 at alpha 0.5 becomes 0.5, byte 128.
    out[i + 0] = a > 1e-6f ? byte(rgba_[i + 0] * inv) : 255;
    out[i + 1] = a > 1e-6f ? byte(rgba_[i + 1] * inv) : 255;
    out[i + 2] = a > 1e-6f ? byte(rgba_[i + 2] * inv) : 255;
    out[i + 3] = byte(a);
  }
  return out;
}

float ArtCanvas::Box(Vec2 p, Vec2 c, Vec2 half, float radius) {
  // q is measured from the box shrunk by radius, which the last line adds back to round the
  // corners.
  const Vec2 q{std::abs(p.x - c.x) - half.x + radius, std::abs(p.y - c.y) - half.y + radius};
  const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return outside.Magnitude() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float ArtCanvas::Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
  const Vec2 pa = p - a, ba = b - a;
  // The floor on the divisor turns a zero-length segment into a disc around a.
  const float h = Clamp(Vec2::Dot(pa, ba) / std::max(Vec2::Dot(ba, ba), 1e-6f), 0, 1);
  return (pa - ba * h).Magnitude() - halfWidth;
}

float ArtCanvas::Polygon(Vec2 p, std::span<const Vec2> v) {
  // d stays squared until the end. v must not be empty and neighbouring points must differ, since
  // Dot(e, e) is a divisor.
  float d = Vec2::Dot(p - v[0], p - v[0]);
  float s = 1;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const Vec2 e = v[j] - v[i], w = p - v[i];
    const Vec2 b = w - e * Clamp(Vec2::Dot(w, e) / Vec2::Dot(e, e), 0, 1);
    d = std::min(d, Vec2::Dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    // The sign flips at each edge a horizontal ray from p crosses; an odd count means inside,
    // hence negative.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

}  // namespace tether
