#pragma once
// The player's settings, each under its own key in the preferences store: music and effects
// volume, screen-shake strength (percentages), reduced motion, rumble, fullscreen and the
// best-run ghost (0 or 1). They are
// separate from the save record, whose fields keep their own meanings.
#include <string_view>

namespace tether {

class Preferences;
class World;

struct PlayerSettings {
  static constexpr std::string_view kMusicVolume = "musicVolume";
  static constexpr std::string_view kEffectsVolume = "effectsVolume";
  static constexpr std::string_view kShakeStrength = "shakeStrength";
  static constexpr std::string_view kReducedMotion = "reducedMotion";
  static constexpr std::string_view kRumble = "rumble";
  /// The key the app keeps the window's fullscreen state under: one truth for F11 and the panel.
  static constexpr std::string_view kFullscreen = "windowFullscreen";
  static constexpr std::string_view kBestRunGhost = "bestRunGhost";

  int musicVolume = 100;       ///< percent
  int effectsVolume = 100;     ///< percent
  int shakeStrength = 100;     ///< percent of every camera shake; 0 turns shaking off
  bool reducedMotion = false;  ///< no screen ripple and no flashes
  bool rumble = true;          ///< the device shakes on death, dash and the big coin
  bool fullscreen = false;     ///< desktop only
  bool bestRunGhost = true;    ///< a level shows the player's fastest finish as a ghost

  /// The stored settings, absent keys at their defaults and percentages kept within 0..100.
  static PlayerSettings Read(const Preferences& prefs);
  /// The settings of the world's preferences store.
  static PlayerSettings Of(World& world);
  void Write(Preferences& prefs) const;
  /// Makes them heard, seen and felt: the volume groups of the mix, rumble on or off, and
  /// fullscreen where a window can.
  void Apply(World& world) const;

  /// The factor every camera shake's power is given (0 when shaking is off).
  static float ShakeScale(World& world);
  static bool ReducedMotion(World& world);
  static bool BestRunGhost(World& world);
};

}  // namespace tether
