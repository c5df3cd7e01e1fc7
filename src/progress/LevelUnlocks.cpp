#include "progress/LevelUnlocks.h"

#include <memory>

#include "platform/system/Preferences.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"

namespace tether {

Preferences& LevelUnlocks::Store(World& world) {
  auto& prefs = world.services().prefs;
  if (!prefs) prefs = std::make_unique<Preferences>(world.dataDir());
  return *prefs;
}

int LevelUnlocks::Get(World& world) { return Store(world).GetInt(kKey, 0); }

void LevelUnlocks::Raise(World& world, int level) {
  Preferences& prefs = Store(world);
  const int stored = prefs.GetInt(kKey, 0);
  if (Raised(stored, level) != stored) prefs.SetInt(kKey, level);
}

}  // namespace tether
