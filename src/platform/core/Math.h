/*
 * Does component-wise arithmetic on small values passed by copy, with most of it usable at compile
 * time. Angles are in degrees at the interface and become radians just before the trigonometry.
 */
#pragma once
// Small value types shared by the runtime and the game: vectors in world units, colours in 0..1.
#include <cmath>
#include <cstdint>

namespace tether {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  // Compares components exactly, with no tolerance, so results that differ by rounding are
  // unequal.
  constexpr bool operator==(const Vec2&) const = default;
  // Needs no square root, so it suits comparing lengths: (3, 4) gives 25 here and 5 from
  // Magnitude.
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // A vector too short to divide by reliably becomes zero instead of yielding infinities or NaN,
  // so the result is not always of length 1.
  Vec2 Normalized() const { float m = Magnitude(); return m > 1e-12f ? *this / m : Vec2{}; }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: 2D points widen implicitly
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  // Drops z, so going to Vec2 and back leaves z at 0.
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  // Blends alpha like the other channels and does not limit t, so a t outside 0..1 can leave the
  // colour range.
  static constexpr Color Lerp(Color p, Color q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
  }
};

inline constexpr float kDegToRad = 3.14159265358979f / 180.0f;
inline constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

// Expects lo <= hi. A NaN fails both comparisons and comes back unchanged.
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Lerp(2, 6, 0.25) is 3; t is not limited, so 1.5 extrapolates to 8.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }

/// Rotates a 2D vector by `degrees` counter-clockwise.
inline Vec2 Rotate(Vec2 v, float degrees) {
  // For (1, 0) and 90 degrees, c is about 0 and s is 1, which gives about (0, 1).
  float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace tether
