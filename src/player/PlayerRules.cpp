/*
 * Compares x with each bound in turn; with bounds -5 and 5, 7 becomes 5.
 */
#include "player/PlayerRules.h"

namespace tether::playerRules {

Vec3 ClampToBounds(Vec3 position, float minX, float maxX) {
  float x = position.x;
  if (x < minX) {
    x = minX;
  } else if (x > maxX) {
    x = maxX;
  }
  return {x, position.y, 0};
}

}  // namespace tether::playerRules
