/*
 * Keeps one number in the preferences: Raise moves it up, and Recover rebuilds it from the save's
 * level flags when its key is absent.
 */
#include "progress/LevelUnlocks.h"

#include <memory>
#include <string>

#include "platform/core/Log.h"

#include "platform/system/Preferences.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"

namespace tether {

Preferences& LevelUnlocks::Store(World& world) {
  return world.services().Prefs();
}

int LevelUnlocks::Get(World& world) { return Store(world).GetInt(kKey, 0); }

void LevelUnlocks::Raise(World& world, int level) {
  Preferences& prefs = Store(world);
  const int stored = prefs.GetInt(kKey, 0);
  if (Raised(stored, level) != stored) prefs.SetInt(kKey, level);
}

int LevelUnlocks::RecoveredLevel(const std::optional<std::vector<bool>>& levels) {
  if (!levels) return 0;
  // Stops at index 1, so a mark at index 0 alone gives 0; the flags true, false, true give 3.
  for (std::size_t i = levels->size(); i-- > 1;) {
    if ((*levels)[i]) return static_cast<int>(i) + 1;
  }
  return 0;
}

void LevelUnlocks::Recover(World& world, const std::optional<std::vector<bool>>& levels) {
  const int level = RecoveredLevel(levels);
  if (level == 0) return;
  Preferences& prefs = Store(world);
  // A stored value wins, even one lower than the flags suggest.
  if (prefs.HasKey(kKey)) return;
  prefs.SetInt(kKey, level);
  Log::Warning("\"levelAt\" was not in the preferences; recovered as " + std::to_string(level) +
               " from the levels marked in the save file");
}

}  // namespace tether
