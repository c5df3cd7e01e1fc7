/*
 * Converts the player's settings between the preferences store and a plain struct, and hands them
 * to the systems they control. Read builds the struct and Write puts it back key by key. Apply
 * passes the values to the sound mix, the haptics and the window, and stores nothing itself. The
 * static getters read the store afresh on each call, so a change shows there only after Write.
 */
#include "ui/PlayerSettings.h"

#include <algorithm>

#include "platform/audio/AudioMix.h"
#include "platform/core/World.h"
#include "platform/input/Haptics.h"
#include "platform/system/AppHost.h"
#include "platform/system/Preferences.h"
#include "progress/LevelUnlocks.h"

namespace tether {

namespace {
// A stored number outside the range is pulled to the nearest end: 250 reads as 100 and -5 as 0.
int Percent(const Preferences& prefs, std::string_view key, int fallback) {
  return std::clamp(prefs.GetInt(key, fallback), 0, 100);
}
}  // namespace

PlayerSettings PlayerSettings::Read(const Preferences& prefs) {
  PlayerSettings s;
  s.musicVolume = Percent(prefs, kMusicVolume, s.musicVolume);
  s.effectsVolume = Percent(prefs, kEffectsVolume, s.effectsVolume);
  s.shakeStrength = Percent(prefs, kShakeStrength, s.shakeStrength);
  s.reducedMotion = prefs.GetInt(kReducedMotion, 0) != 0;
  s.rumble = prefs.GetInt(kRumble, 1) != 0;
  s.fullscreen = prefs.GetInt(kFullscreen, 0) != 0;
  s.bestRunGhost = prefs.GetInt(kBestRunGhost, 1) != 0;
  return s;
}

PlayerSettings PlayerSettings::Of(World& world) { return Read(LevelUnlocks::Store(world)); }

void PlayerSettings::Write(Preferences& prefs) const {
  // Each key is written only when it changes: every write goes to the file at once.
  auto put = [&prefs](std::string_view key, int v) {
    // HasKey is asked first so that an absent key gets stored whatever GetInt would return for it.
    if (!prefs.HasKey(key) || prefs.GetInt(key) != v) prefs.SetInt(key, v);
  };
  put(kMusicVolume, musicVolume);
  put(kEffectsVolume, effectsVolume);
  put(kShakeStrength, shakeStrength);
  put(kReducedMotion, reducedMotion ? 1 : 0);
  put(kRumble, rumble ? 1 : 0);
  put(kFullscreen, fullscreen ? 1 : 0);
  put(kBestRunGhost, bestRunGhost ? 1 : 0);
}

void PlayerSettings::Apply(World& world) const {
  AudioMix& mix = AudioMix::Of(world);
  mix.music = static_cast<float>(musicVolume) / 100.0f;
  mix.effects = static_cast<float>(effectsVolume) / 100.0f;
  Haptics::Of(world).SetEnabled(rumble);
  AppHost& host = AppHost::Of(world);
  // The window is switched only when its state differs, as Apply also runs for changes that have
  // nothing to do with fullscreen, such as a volume step.
  if (host.CanSetFullscreen() && host.fullscreen != fullscreen) host.SetFullscreen(fullscreen);
}

float PlayerSettings::ShakeScale(World& world) { return static_cast<float>(Of(world).shakeStrength) / 100.0f; }

bool PlayerSettings::ReducedMotion(World& world) { return Of(world).reducedMotion; }

bool PlayerSettings::BestRunGhost(World& world) { return Of(world).bestRunGhost; }

}  // namespace tether
