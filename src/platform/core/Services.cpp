#include "platform/core/Services.h"

#include "platform/ads/AdService.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMix.h"
#include "platform/input/Input.h"
#include "platform/system/AppHost.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/system/Preferences.h"
#include "platform/core/Random.h"
#include "platform/audio/SoundBank.h"

namespace tether {
Services::Services() = default;
Services::~Services() {
  // Physics goes first: its bodies belong to components that the world has already torn down.
  physics.reset();
  // Every voice stops with the device, before the clips they play are freed.
  audio.reset();
  sounds.reset();
}
}  // namespace tether
