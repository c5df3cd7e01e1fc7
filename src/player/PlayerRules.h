#pragma once
// The character's bounds rule, free of the scene so that it can be checked on its own.
#include "platform/core/Math.h"

namespace tether::playerRules {

/// The position kept inside the level's horizontal range: x clamped to [minX, maxX], y kept,
/// z flattened to 0.
Vec3 ClampToBounds(Vec3 position, float minX, float maxX);

}  // namespace tether::playerRules
