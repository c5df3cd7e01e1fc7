/*
 * Turns tween progress into eased progress with one closed formula per curve. Evaluate clamps its
 * input, answers both ends itself and then picks the formula; nothing is stored, so each call
 * stands alone.
 */
#include "platform/anim/Ease.h"

#include <cmath>

#include "platform/core/Math.h"

namespace tether {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;  // the usual overshoot: about 10 %

// Four parabolas of the same steepness, shifted in time and height so that neighbours meet at 1.
// For t = 0.5 the second applies: t becomes about -0.045 and the result is about 0.766.
float OutBounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
}  // namespace

float Evaluate(Ease ease, float t) {
  t = Clamp(t, 0, 1);
  // The ends are exact whatever rounding the formulas do, so a finished tween sits on its target.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { const float u = 1 - t; return 1 - u * u * u; }
    case Ease::InOutCubic: { const float u = 1 - t; return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u; }
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return 0.5f * (1 - std::cos(t * kPi));
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: { const float u = t - 1; return 1 + u * u * ((kBack + 1) * u + kBack); }
    case Ease::InOutBack: {
      // Each half is drawn at half height, so the larger factor keeps the overshoot near 10 %.
      const float c = kBack * 1.525f;
      return t < 0.5f ? (2 * t) * (2 * t) * ((c + 1) * 2 * t - c) / 2
                      : ((2 * t - 2) * (2 * t - 2) * ((c + 1) * (2 * t - 2) + c) + 2) / 2;
    }
    case Ease::InElastic:
      // At t = 0 this would give about -0.0005, hence the early return above.
      return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
    case Ease::OutElastic:
      return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::OutBounce: return OutBounce(t);
  }
  // Reached only by a value outside the enum, which then moves linearly.
  return t;
}

}  // namespace tether
