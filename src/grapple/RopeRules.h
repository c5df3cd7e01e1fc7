#pragma once
// The geometry of the wrapping rope, free of the scene so that tests can call it directly:
// where a tap aims, which corner of a polygon a rope wraps on, on which side of the rope the
// character swings, and how far climbing may go.
#include <vector>

#include "platform/core/Math.h"

namespace tether::rope {

/// Unit vector from `from` toward `to`; a point exactly on `from` aims right, (1, 0).
Vec2 AimDirection(Vec2 from, Vec2 to);

/// Index of the vertex nearest to `hit`, the earliest on ties; -1 for no vertices.
int ClosestVertex(const std::vector<Vec2>& worldVertices, Vec2 hit);

/// Which side of the line from `anchor` through `hinge` the point `player` is on: −1 on the
/// clockwise side, 1 on the other (and on the line). It depends only on where the three points
/// are relative to each other, so the same rope anywhere in the level gives the same answer.
int SideOf(Vec2 anchor, Vec2 hinge, Vec2 player);

/// The rope length after `change` metres of climbing (negative: shorter). A climb never takes
/// the length below `minLength` nor beyond `maxLength`, and never pushes a length that is
/// already outside those bounds further out.
float ClimbedLength(float length, float change, float minLength, float maxLength);

}  // namespace tether::rope
