#include "platform/core/Services.h"

#include <stdexcept>
#include <string>

#include "platform/ads/AdService.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMix.h"
#include "platform/input/Haptics.h"
#include "platform/input/Input.h"
#include "platform/system/AppHost.h"
#include "platform/system/Demonstration.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/system/Preferences.h"
#include "platform/core/Random.h"
#include "platform/render/RendererIndex.h"
#include "platform/audio/SoundBank.h"

namespace tether {

namespace {
template <class T>
T& Wired(const std::unique_ptr<T>& service, const char* name) {
  if (!service) throw std::logic_error(std::string("the world has no ") + name + ": the app wires it before the first frame");
  return *service;
}
}  // namespace

Services::Services() = default;
Services::~Services() {
  // Physics goes first: its bodies belong to components that the world has already torn down.
  physics.reset();
  // Every voice stops with the device, before the clips they play are freed.
  audio.reset();
  sounds.reset();
}

std::string Services::Missing() const {
  if (!prefs) return "preferences store";
  if (!sounds) return "sound bank";
  if (!audio) return "audio device";
  return {};
}
Preferences& Services::Prefs() const { return Wired(prefs, "preferences store"); }
SoundBank& Services::Sounds() const { return Wired(sounds, "sound bank"); }
AudioDevice& Services::Audio() const { return Wired(audio, "audio device"); }
}  // namespace tether
