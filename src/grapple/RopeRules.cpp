/*
 * Stateless geometry on world-space points, used by RopeSystem for aiming, wrapping, unwrapping
 * and climbing.
 */
#include "grapple/RopeRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tether::rope {

Vec2 AimDirection(Vec2 from, Vec2 to) {
  const Vec2 d = to - from;
  float angle = std::atan2(d.y, d.x);
  // atan2 gives −π..π; negative angles move up one turn, so −90 degrees becomes 270 with the same
  // direction.
  if (angle < 0) angle += 2.0f * 3.14159265358979f;
  return Rotate({1, 0}, angle * kRadToDeg);
}

int ClosestVertex(const std::vector<Vec2>& worldVertices, Vec2 hit) {
  int best = -1;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < worldVertices.size(); ++i) {
    const float d = (worldVertices[i] - hit).Magnitude();
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

int SideOf(Vec2 anchor, Vec2 hinge, Vec2 player) {
  const Vec2 rope = hinge - anchor, toPlayer = player - anchor;
  // With anchor (0, 0), hinge (1, 0) and player (0, −1) the cross product is −1, the clockwise
  // side.
  const float cross = rope.x * toPlayer.y - rope.y * toPlayer.x;
  return cross < 0 ? -1 : 1;
}

float ClimbedLength(float length, float change, float minLength, float maxLength) {
  const float wanted = length + change;
  // With length 1, minimum 2 and change −0.5 the floor is min(2, 1) = 1, so the length stays 1.
  if (change < 0) return std::max(wanted, std::min(minLength, length));
  return std::min(wanted, std::max(maxLength, length));
}

}  // namespace tether::rope
