#include "level_objects/MotionRules.h"

#include <cmath>

namespace tether::motion {

bool SamePoint(Vec3 a, Vec3 b) { return (a - b).SqrMagnitude() < kSamePointSqrDistance; }

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
  const Vec3 delta = target - current;
  const float sqr = delta.SqrMagnitude();
  if (sqr == 0 || (maxDistance >= 0 && sqr <= maxDistance * maxDistance)) return target;
  const float distance = std::sqrt(sqr);
  return current + delta * (maxDistance / distance);
}

Vec3 ShuttleTarget(Vec3 position, Vec3 pointA, Vec3 pointB, Vec3 currentTarget) {
  if (SamePoint(position, pointA)) return pointB;
  if (SamePoint(position, pointB)) return pointA;
  return currentTarget;
}

HammerSwing StepHammer(HammerSwing swing, float rotateSpeed, float dt, float minZ, float maxZ) {
  const float step = rotateSpeed * dt;
  swing.rotateAngle += swing.rotateRight ? step : -step;
  // Both limits are checked in turn, so a range narrower than one step settles on "growing".
  if (swing.rotateAngle >= maxZ) swing.rotateRight = false;
  if (swing.rotateAngle <= minZ) swing.rotateRight = true;
  return swing;
}

float StepSpin(float rotateAngle, float speed, float dt) { return rotateAngle + speed * dt; }

LauncherShot StepLauncher(double time, float canFire, float fireRate) {
  // One precision on both sides: compared as a double, a time that a float rounds down would
  // stay past `canFire` and fire again every frame while the clock stands still.
  const float now = static_cast<float>(time);
  if (now > canFire) return {true, now + fireRate};
  return {false, canFire};
}

Vec3 LocalAxisStep(Vec2 localAxis, float worldRotation, float speed, float dt) {
  return Vec3(Rotate(localAxis, worldRotation) * (speed * dt));
}

float SlowMotionStepLength(float timeScale) { return 0.1f * timeScale; }

}  // namespace tether::motion
