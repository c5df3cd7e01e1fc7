#include "platform/sdl/SdlHaptics.h"

#include <string>

#include "platform/core/Log.h"

namespace tether {

SdlHaptics::SdlHaptics() = default;

SdlHaptics::~SdlHaptics() {
  for (SDL_Haptic* d : devices_) SDL_HapticClose(d);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

bool SdlHaptics::RumbleControllers(float strength, Uint32 ms) {
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return false;
  const auto motor = static_cast<Uint16>(strength * 0xFFFF);
  bool any = false;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    // Opening an open controller hands out the same one; closing ours leaves the input
    // side's open, so the rumble runs its course.
    SDL_GameController* pad = SDL_GameControllerOpen(i);
    if (!pad) continue;
    any = SDL_GameControllerRumble(pad, motor, motor, ms) == 0 || any;
    SDL_GameControllerClose(pad);
  }
  return any;
}

void SdlHaptics::OpenDevices() {
  // Started only when a rumble finds no controller to shake: started up front, SDL's haptic
  // subsystem was seen to upset gamepad input (the menu focus went missing).
  if (!tried_) {
    tried_ = true;
    subsystem_ = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    // Without haptics the game plays on, silent in the hands.
    if (!subsystem_) Log::Info(std::string("no haptics: ") + SDL_GetError());
  }
  if (!subsystem_) return;
  const int count = SDL_NumHaptics();
  for (int i = 0; i < count; ++i) {
    if (SDL_HapticOpened(i)) continue;
    SDL_Haptic* d = SDL_HapticOpen(i);
    if (!d) continue;
    if (SDL_HapticRumbleSupported(d) != SDL_TRUE || SDL_HapticRumbleInit(d) != 0) {
      SDL_HapticClose(d);
      continue;
    }
    devices_.push_back(d);
  }
}

void SdlHaptics::Play(float strength, float seconds) {
  const auto ms = static_cast<Uint32>(seconds * 1000.0f);
  if (RumbleControllers(strength, ms)) return;
  OpenDevices();
  for (SDL_Haptic* d : devices_) SDL_HapticRumblePlay(d, strength, ms);
}

}  // namespace tether
