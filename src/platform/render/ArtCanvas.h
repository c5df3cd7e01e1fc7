#pragma once
// A small floating-point picture that procedural shapes are painted into, layer over layer,
// with anti-aliased edges taken from signed distances (in texels, negative inside).
#include <cstdint>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"

namespace tether {

class ArtCanvas {
 public:
  ArtCanvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  Vec2 center() const { return {width_ * 0.5f, height_ * 0.5f}; }

  /// Paints `color` over the picture where `shape` (point in texels, y up → signed distance)
  /// is negative, with a one-texel soft edge.
  template <class Distance>
  void Fill(const Distance& shape, Color color) {
    Fill(shape, [color](Vec2) { return color; });
  }
  /// The same with a colour per point (gradients, shading).
  template <class Distance, class Shade>
    requires std::is_invocable_r_v<Color, Shade, Vec2>
  void Fill(const Distance& shape, const Shade& shade) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const Vec2 p{x + 0.5f, height_ - y - 0.5f};
        const float coverage = Clamp(0.5f - shape(p), 0, 1);
        if (coverage > 0) Blend(y * width_ + x, shade(p), coverage);
      }
    }
  }
  /// A radial glow: alpha falls from `color.a` at the centre to 0 at `radius` (texels).
  void Glow(Vec2 center, float radius, Color color, float falloff = 2.0f);

  /// Straight-alpha RGBA8 rows from the top.
  std::vector<std::uint8_t> ToRgba8() const;

  // Signed distances (texels).
  static float Circle(Vec2 p, Vec2 c, float r) { return (p - c).Magnitude() - r; }
  static float Box(Vec2 p, Vec2 c, Vec2 half, float radius = 0);
  static float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth);
  static float Polygon(Vec2 p, std::span<const Vec2> v);
  static float Polygon(Vec2 p, std::initializer_list<Vec2> v) { return Polygon(p, std::span<const Vec2>(v.begin(), v.size())); }

 private:
  void Blend(int index, Color c, float coverage);
  int width_, height_;
  std::vector<float> rgba_;  // premultiplied
};

}  // namespace tether
