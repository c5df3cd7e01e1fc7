#pragma once
// The arithmetic of the HUD widgets, free of scenes so that tests can call it directly.
#include <optional>

#include "platform/core/Math.h"

namespace tether {

/// The level progress bar's value: the share of the way from the start to the end line,
/// 1 − d / maxDistance for the current x–y distance d, clamped to 0..1. Empty (the bar keeps
/// its value) once the character is past the end line. A start on the end line (maxDistance
/// 0) reads as arrived, 1, without dividing by it.
std::optional<float> ProgressShare(Vec2 player, Vec2 endLine, float maxDistance);

/// The music's pitch at a global time scale: 0.07 in slow motion and while paused (time scale
/// at most 0.5), 1 otherwise.
float MusicPitch(float timeScale);
inline constexpr float kSlowMotionPitch = 0.07f;
inline constexpr float kSlowMotionTimeScale = 0.5f;

}  // namespace tether
