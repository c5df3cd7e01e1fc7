/*
 * Stateless functions turn a gap, an energy amount or a dash flag into its next value, so the
 * caller must store each result.
 */
#include "player/DashRules.h"

namespace tether::dash {

bool WithinDoubleTap(float gap, float window) { return gap <= window + kWindowSlack; }

float Regenerate(float amount, float regenPerSecond, float dt) {
  return Clamp(amount + regenPerSecond * dt, 0.0f, kManaMax);
}

bool IsFull(float amount) { return amount == kManaMax; }

// A bar at 130 keeps 30, while one at 99.9 is returned as it is.
float SpendForDash(float amount) { return amount >= kManaMax ? amount - kDashCost : amount; }

float NextStartDashTime(bool megaDash, float startDashTime) {
  return megaDash ? kMegaDashTime : startDashTime;
}

TrailShape TrailShapeFor(TrailKind kind) {
  constexpr Color kBlack{0, 0, 0, 1};
  constexpr Color kRed{1, 0, 0, 1};
  constexpr Color kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
  switch (kind) {
    case TrailKind::Dash:
      return {{{0, 0.27f}, {0.5f, 0.7f}, {1, 0}}, {kBlack, kBlack}, {1, 0}};
    case TrailKind::MegaDash:
      return {{{0, 0.27f}, {0.5f, 0.7f}, {1, 0}}, {kRed, kYellow}, {1, 0}};
    case TrailKind::Rest:
      break;
  }
  // Rest breaks out of the switch to this shape, as would a value outside the enum.
  return {{{0, 1.0f}, {1, 0}}, {kBlack, kBlack}, {1, 0}};
}

}  // namespace tether::dash
