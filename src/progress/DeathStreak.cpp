/*
 * Counts deaths in a row on one scene, holding at INT_MAX instead of overflowing.
 */
#include "progress/DeathStreak.h"

#include <limits>

namespace tether {

void DeathStreak::Died(std::string_view sceneName) {
  if (scene != sceneName) {
    scene = sceneName;
    deaths = 0;
  }
  if (deaths < std::numeric_limits<int>::max()) ++deaths;
}

}  // namespace tether
