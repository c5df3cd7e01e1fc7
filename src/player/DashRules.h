#pragma once
// The arithmetic of the dash and its energy, kept free of the scene so that it can be checked
// on its own: the double-tap window, the energy's refill and cost, the dash length and the
// trail shapes.
#include <array>
#include <vector>

#include "platform/core/Math.h"

namespace tether::dash {

/// Full energy; only exactly this much counts as a full bar.
inline constexpr float kManaMax = 100.0f;
/// What one dash costs, taken whole from a full bar.
inline constexpr float kDashCost = 100.0f;
/// Length of every dash after the first mega dash of a scene, seconds.
inline constexpr float kMegaDashTime = 0.22f;
/// Timestamps are float seconds of game time, so a gap of exactly the window can come out a
/// few ulps over it; this much slack (far below one frame) keeps "exactly the window" inside.
inline constexpr float kWindowSlack = 1e-4f;

/// True when a second press `gap` seconds after the first still makes a double tap.
bool WithinDoubleTap(float gap, float window);

/// The energy one frame later: `regenPerSecond` × `dt` more, clamped to [0, kManaMax].
float Regenerate(float amount, float regenPerSecond, float dt);

/// Exactly full: 99.99 is not, and neither is an orb's overflow before the next clamp.
bool IsFull(float amount);

/// The bar's share of a running dash: a bar at kManaMax or more gives up kDashCost, any
/// other value is left alone (so the cost is taken once per dash).
float SpendForDash(float amount);

/// The `startDashTime` after one dash frame: a mega dash fixes every later dash at 0.22 s.
float NextStartDashTime(bool megaDash, float startDashTime);

/// One key of a width curve: position along the trail (0 head, 1 tail) and width.
struct WidthKey {
  float time;
  float width;
};

/// Width curve and two-key colour/alpha gradient of the character's trail.
struct TrailShape {
  std::vector<WidthKey> width;
  std::array<Color, 2> colors;  ///< at 0 and at 1; alpha ignored
  std::array<float, 2> alphas;  ///< at 0 and at 1
};

enum class TrailKind { Dash, MegaDash, Rest };
TrailShape TrailShapeFor(TrailKind kind);

}  // namespace tether::dash
