/*
 * Pure functions that take the current state and return the next one, so the calling components
 * keep all state between frames. A shake is started once, then advanced every frame with the time
 * that has passed.
 */
#include "camera/CameraRules.h"

namespace tether::cameraRules {

namespace {
// Follow start lines, world x: the early levels start at the origin, the later ones earlier.
constexpr int kLastEarlyLevel = 11;
constexpr float kEarlyStartX = 0.0f;
constexpr float kLateStartX = -32.0f;

float ClampAxis(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

float MoveTowards(float current, float target, float maxDelta) {
  // Within one step the target itself is returned, so the value cannot overshoot and swing around
  // it.
  if (target - current <= maxDelta && current - target <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
}  // namespace

bool ShouldFollow(int level, float playerX) {
  if (level <= kLastEarlyLevel) return playerX > kEarlyStartX;
  return playerX > kLateStartX;
}

Vec3 FollowStep(Vec3 current, Vec3 playerPosition, float speed, float minX, float maxX, float minY,
                float maxY) {
  const Vec3 target{ClampAxis(playerPosition.x, minX, maxX), ClampAxis(playerPosition.y, minY, maxY), 0};
  // At speed 0.1 a camera at x = 0 with its target at 10 moves to 1, then to 1.9.
  const float t = Clamp(speed, 0.0f, 1.0f);
  return current + (target - current) * t;
}

// Half a second at power 1 fades by 2 units per second, so time and power run out together.
Shake StartShake(float lengh, float power) { return {lengh, power, power / lengh}; }

Vec3 ShakeOffset(float shakePower, int drawX, int drawY) {
  return {shakePower * static_cast<float>(drawX), shakePower * static_cast<float>(drawY), 0};
}

Shake AdvanceShake(Shake shake, float dt) {
  shake.shakeTime -= dt;
  shake.shakePower = MoveTowards(shake.shakePower, 0.0f, shake.shakeFadeTime * dt);
  return shake;
}

}  // namespace tether::cameraRules
