// The services of a world that no app wires: tests, tools and benchmarks run on these.
#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/scene/Assets.h"
#include "platform/system/Preferences.h"

namespace tether {

void EquipHeadlessServices(World& world) {
  Services& s = world.services();
  if (!s.prefs) s.prefs = std::make_unique<Preferences>(world.dataDir());
  if (!s.sounds) s.sounds = std::make_unique<SoundBank>(world.assets().root());
  if (!s.audio) s.audio = CreateNullAudioDevice();
}

}  // namespace tether
