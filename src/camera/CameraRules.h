#pragma once
// The arithmetic of the camera follow and the camera shake, free of the scene so that it can
// be checked on its own.
#include "platform/core/Math.h"

namespace tether::cameraRules {

/// Whether the camera follows a character at x `playerX` in level `level`: levels up to 11
/// start following past x = 0, later levels past x = −32 (both lines themselves excluded).
bool ShouldFollow(int level, float playerX);

/// One frame of follow: `current` drawn toward the character's position clamped to the
/// rectangle (z of the target 0) by the fraction `speed`, limited to [0, 1].
Vec3 FollowStep(Vec3 current, Vec3 playerPosition, float speed, float minX, float maxX, float minY,
                float maxY);

/// A running shake. No shake while `shakeTime` is 0 or less.
struct Shake {
  float shakeTime = 0;      ///< seconds left
  float shakePower = 0;     ///< world units
  float shakeFadeTime = 0;  ///< world units per second
};

/// A shake of `lengh` seconds whose jolts fade from `power` to 0 as the time runs out.
Shake StartShake(float lengh, float power);

/// The jolt of one frame from two draws of −1 or 0 (never +1): left, down, both or none.
Vec3 ShakeOffset(float shakePower, int drawX, int drawY);

/// Time and power after one frame of `dt` seconds; the power never passes 0.
Shake AdvanceShake(Shake shake, float dt);

}  // namespace tether::cameraRules
