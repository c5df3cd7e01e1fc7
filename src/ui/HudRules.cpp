/*
 * Computes the progress bar's value and the music's pitch from plain numbers, keeping no state.
 */
#include "ui/HudRules.h"

#include <algorithm>
#include <cmath>

namespace tether {

std::optional<float> ProgressShare(Vec2 player, Vec2 endLine, float maxDistance) {
  if (!std::isfinite(player.x) || !std::isfinite(player.y) || player.x > endLine.x) return std::nullopt;
  // Written as a negation so that a NaN distance also reads as arrived.
  if (!(maxDistance > 0)) return 1.0f;
  const float d = std::hypot(endLine.x - player.x, endLine.y - player.y);
  return std::clamp(1.0f - d / maxDistance, 0.0f, 1.0f);
}

float MusicPitch(float timeScale) { return timeScale <= kSlowMotionTimeScale ? kSlowMotionPitch : 1.0f; }

}  // namespace tether
