/*
 * Pure functions that keep no state: the caller passes in the current values and stores the
 * results.
 */
#include "grapple/HookRules.h"

#include <limits>

namespace tether::hook {

int ClosestHingeIndex(const std::vector<Vec3>& hingePositions, Vec3 origin) {
  int best = -1;
  float bestSqr = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < hingePositions.size(); ++i) {
    const float d = (hingePositions[i] - origin).SqrMagnitude();
    if (d < bestSqr) {
      bestSqr = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

Vec2 ReleaseVelocity(Vec2 velocity, bool right, bool left, bool force, bool stopmvt, float xForce) {
  if (force || stopmvt) return velocity;
  if (right) velocity = {xForce, velocity.y};
  if (left) velocity = {-xForce, velocity.y};
  return velocity;
}

// The flags use the time left after this frame: timer 3.1 with dt 0.2 leaves 2.9, which shows the
// first crack but not the second.
Wear StepWear(float timer, float dt) {
  Wear w;
  w.timer = timer - dt;
  w.showFirst = w.timer < kFirstCrackBelow;
  w.showSecond = w.timer < kSecondCrackBelow;
  w.breaks = w.timer <= 0;
  return w;
}

}  // namespace tether::hook
