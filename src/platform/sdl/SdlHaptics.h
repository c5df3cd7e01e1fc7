#pragma once
// Rumble through SDL: every open game controller's motors (SDL_GameControllerRumble), or, where
// no controller rumbles, SDL's haptic devices (a phone's vibrator, a force-feedback stick).
#include <SDL.h>

#include <vector>

#include "platform/input/Haptics.h"

namespace tether {

class SdlHaptics final : public Haptics {
 public:
  SdlHaptics();  // touches no device until the first rumble
  ~SdlHaptics() override;
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

 protected:
  void Play(float strength, float seconds) override;

 private:
  /// Opens the haptic devices not opened yet (they come and go with their joysticks).
  void OpenDevices();
  bool RumbleControllers(float strength, Uint32 ms);

  bool tried_ = false;
  bool subsystem_ = false;
  std::vector<SDL_Haptic*> devices_;
};

}  // namespace tether
