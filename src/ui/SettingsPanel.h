#pragma once
// The settings panel of the main menu: music and effects volume, screen-shake strength
// (sliders, 0 to 100), reduced motion, rumble, the best-run ghost and, on a desktop, fullscreen
// (toggle buttons). Every
// change is stored at once under its own preference key and takes effect at once.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "ui/PlayerSettings.h"

namespace tether {

template <class C>
struct Registration;

class Slider;
class Text;

class SettingsPanel : public Component {
 public:
  Ref<Slider> musicVolume, effectsVolume, shakeStrength;
  Ref<Text> musicVolumeText, effectsVolumeText, shakeStrengthText;  ///< the values as percentages
  Ref<Text> reducedMotionText, rumbleText, fullscreenText, bestRunGhostText;  ///< "On" or "Off" on the toggles
  Ref<GameObject> fullscreenRow;                                    ///< hidden where the app cannot go fullscreen

  void Start() override;

  void ToggleReducedMotion();
  void ToggleFullscreen();
  void ToggleRumble();
  void ToggleBestRunGhost();

  const PlayerSettings& current() const { return settings; }

 private:
  friend struct Registration<SettingsPanel>;
  /// Stores, applies and shows the settings.
  void Commit();
  void ShowValues();

  PlayerSettings settings;
};

}  // namespace tether
