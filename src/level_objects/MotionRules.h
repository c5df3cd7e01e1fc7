#pragma once
// The arithmetic behind the moving level objects (hammers, blades, launchers, projectiles,
// the big coin), kept free of the scene so that it can be checked on its own.
#include "platform/core/Math.h"

namespace tether::motion {

/// Travelling objects take two positions as the same point when their squared distance is
/// below this (world units squared), so a shuttling mover turns as soon as it comes within
/// 1e-5 units of an end point, and at the latest when it lands on it.
inline constexpr float kSamePointSqrDistance = 1e-10f;

/// True when `a` and `b` are the same point for a travelling object.
bool SamePoint(Vec3 a, Vec3 b);

/// Moves `current` toward `target` by at most `maxDistance` world units, landing exactly on
/// the target when it is within reach (never overshoots).
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);

/// The destination of an object shuttling between `pointA` and `pointB`: sitting on A sends
/// it to B, sitting on B sends it to A, anywhere else keeps `currentTarget`. The end points
/// are sampled only here, so a moving end point is followed from arrival to arrival.
Vec3 ShuttleTarget(Vec3 position, Vec3 pointA, Vec3 pointB, Vec3 currentTarget);

/// A pendulum swing: the angle in degrees and whether it is growing.
struct HammerSwing {
  float rotateAngle = 0;
  bool rotateRight = false;
};
/// One frame of a hammer: steps the angle by `rotateSpeed` × `dt` in the current direction,
/// then turns at the limits. The angle may pass a limit by up to one step before it turns.
HammerSwing StepHammer(HammerSwing swing, float rotateSpeed, float dt, float minZ, float maxZ);

/// One frame of a blade's spin: the accumulated angle in degrees.
float StepSpin(float rotateAngle, float speed, float dt);

/// A launcher's decision for one frame, from the scaled game time and its `canFire` time.
struct LauncherShot {
  bool fire = false;
  float canFire = 0;  ///< the next `canFire`, scaled seconds
};
/// Fires when the time is strictly past `canFire`; a shot sets the next one `fireRate`
/// seconds from now, so a late frame never fires the shots it missed.
LauncherShot StepLauncher(double time, float canFire, float fireRate);

/// How far an object moving along one of its own axes travels this frame, in world space:
/// the axis turns with the object's world rotation (degrees) and ignores its scale.
Vec3 LocalAxisStep(Vec2 localAxis, float worldRotation, float speed, float dt);

/// The physics step length that goes with a slow motion of `timeScale`, seconds.
float SlowMotionStepLength(float timeScale);

}  // namespace tether::motion
