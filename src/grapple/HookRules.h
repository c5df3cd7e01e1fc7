#pragma once
// The arithmetic of the grappling hook, free of the scene so that it can be checked on its
// own: which hinge a press grabs, the push a release gives and how a held hinge wears out.
#include <vector>

#include "platform/core/Math.h"

namespace tether::hook {

/// Index of the hinge nearest to `origin` in three dimensions (squared distance), or -1 for
/// none. Only a strictly nearer hinge replaces the best, so ties go to the earliest.
int ClosestHingeIndex(const std::vector<Vec3>& hingePositions, Vec3 origin);

/// What the release does to the character's velocity `velocity`: nothing after the fireflies
/// (`force`) or the level end (`stopmvt`); otherwise `right` gives +xForce and then `left`
/// gives −xForce, so the leftward push wins when both are set. Vertical speed is kept.
Vec2 ReleaseVelocity(Vec2 velocity, bool right, bool left, bool force, bool stopmvt, float xForce);

/// `Timer` below these shows the first / second crack; at 0 or less the hinge breaks.
inline constexpr float kFirstCrackBelow = 3.0f;
inline constexpr float kSecondCrackBelow = 1.5f;
/// `Timer` after every release, seconds.
inline constexpr float kFullTimer = 5.0f;

/// One frame of wear on a held hinge.
struct Wear {
  float timer = 0;          ///< time left after this frame, seconds
  bool showFirst = false;   ///< the first crack must be shown
  bool showSecond = false;  ///< the second crack must be shown
  bool breaks = false;      ///< the hinge breaks this frame
};
Wear StepWear(float timer, float dt);

/// Accepted presses add this to the level's score.
inline constexpr int kScorePerGrab = 27;

}  // namespace tether::hook
