#include "platform/Services.h"

#include "platform/AudioDevice.h"
#include "platform/Input.h"
#include "platform/PhysicsWorld.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/SoundBank.h"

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
