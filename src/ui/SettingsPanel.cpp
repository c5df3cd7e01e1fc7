/*
 * Connects the panel's sliders and toggle buttons to one PlayerSettings copy held in memory. Start
 * fills that copy from the store and the window, then binds the sliders to it. A slider listener
 * or a toggle changes one field and calls Commit, which stores the whole copy, applies it and
 * rewrites the labels. Start has to run before any toggle, or a Commit would store the defaults
 * over the player's values.
 */
#include "ui/SettingsPanel.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/system/AppHost.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progress/LevelUnlocks.h"

namespace tether {

namespace {
void SetText(const Ref<Text>& text, const std::string& value) {
  if (Text* t = text.Get()) t->SetText(value);
}
const char* OnOff(bool on) { return on ? "On" : "Off"; }

/// Shows `value` on the slider and calls `changed` with each value the player drags it to.
template <class F>
void Bind(const Ref<Slider>& slider, int value, F changed) {
  // An unset slider is skipped, and its setting simply keeps the stored value.
  Slider* s = slider.Get();
  if (!s) return;
  s->minValue = 0;
  s->maxValue = 100;
  s->wholeNumbers = true;
  // The range is set before the value so that the value is placed on the 0 to 100 scale. The
  // listener is added last, so showing the stored value does not itself call `changed` and trigger
  // a Commit.
  s->SetValue(static_cast<float>(value));
  // Rounds instead of cutting off, so a float just under a whole number, such as 49.9999, becomes
  // 50 and not 49.
  s->AddListener([changed](float v) { changed(static_cast<int>(std::lround(v))); });
}
}  // namespace

void SettingsPanel::Start() {
  settings = PlayerSettings::Of(world());
  // F11 may have switched the window since the key was last written.
  const AppHost& host = AppHost::Of(world());
  // Only the copy in memory is corrected here; the key follows with the next Commit. Without this,
  // that Commit would switch the window back to the older stored state.
  if (host.CanSetFullscreen()) settings.fullscreen = host.fullscreen;
  Bind(musicVolume, settings.musicVolume, [this](int v) {
    settings.musicVolume = v;
    Commit();
  });
  Bind(effectsVolume, settings.effectsVolume, [this](int v) {
    settings.effectsVolume = v;
    Commit();
  });
  Bind(shakeStrength, settings.shakeStrength, [this](int v) {
    settings.shakeStrength = v;
    Commit();
  });
  // The same test guards the switch in PlayerSettings::Apply, so the row is visible exactly where
  // its button can have an effect on the window.
  if (GameObject* row = fullscreenRow.Get()) row->SetActive(host.CanSetFullscreen());
  // The sliders were set before their listeners existed, so the labels need this first fill.
  ShowValues();
}

// The toggles flip the copy in memory, not the stored value, so Commit must follow for the change
// to last.
void SettingsPanel::ToggleReducedMotion() {
  settings.reducedMotion = !settings.reducedMotion;
  Commit();
}

void SettingsPanel::ToggleFullscreen() {
  settings.fullscreen = !settings.fullscreen;
  Commit();
}

void SettingsPanel::ToggleRumble() {
  settings.rumble = !settings.rumble;
  Commit();
}

void SettingsPanel::ToggleBestRunGhost() {
  settings.bestRunGhost = !settings.bestRunGhost;
  Commit();
}

// Runs for every slider step as well as every toggle. It hands over all the settings each time,
// which stays cheap because Write skips unchanged keys and Apply leaves a matching window alone.
void SettingsPanel::Commit() {
  settings.Write(LevelUnlocks::Store(world()));
  settings.Apply(world());
  ShowValues();
}

void SettingsPanel::ShowValues() {
  SetText(musicVolumeText, std::to_string(settings.musicVolume) + "%");
  SetText(effectsVolumeText, std::to_string(settings.effectsVolume) + "%");
  // Zero strength reads "Off" like a toggle, while the volumes show "0%".
  SetText(shakeStrengthText,
          settings.shakeStrength == 0 ? std::string("Off") : std::to_string(settings.shakeStrength) + "%");
  SetText(reducedMotionText, OnOff(settings.reducedMotion));
  SetText(rumbleText, OnOff(settings.rumble));
  SetText(fullscreenText, OnOff(settings.fullscreen));
  SetText(bestRunGhostText, OnOff(settings.bestRunGhost));
}

TETHER_REGISTER(SettingsPanel, "SettingsPanel",
                .Field("musicVolume", &SettingsPanel::musicVolume)
                .Doc("a Slider; the panel sets its range to 0..100")
                    .Field("effectsVolume", &SettingsPanel::effectsVolume)
                    .Doc("a Slider, 0..100")
                    .Field("shakeStrength", &SettingsPanel::shakeStrength)
                    .Doc("a Slider, 0..100")
                    .Field("musicVolumeText", &SettingsPanel::musicVolumeText)
                    .Field("effectsVolumeText", &SettingsPanel::effectsVolumeText)
                    .Field("shakeStrengthText", &SettingsPanel::shakeStrengthText)
                    .Field("reducedMotionText", &SettingsPanel::reducedMotionText)
                    .Field("rumbleText", &SettingsPanel::rumbleText)
                    .Field("fullscreenText", &SettingsPanel::fullscreenText)
                    .Field("fullscreenRow", &SettingsPanel::fullscreenRow)
                    .Field("bestRunGhostText", &SettingsPanel::bestRunGhostText)
                    .StateFn("settings",
                             [](const SettingsPanel& p) {
                               // Reports the copy in memory, which can differ from the store in
                               // fullscreen until the first Commit.
                               const PlayerSettings& s = p.current();
                               return nlohmann::json{{"musicVolume", s.musicVolume},
                                                     {"effectsVolume", s.effectsVolume},
                                                     {"shakeStrength", s.shakeStrength},
                                                     {"reducedMotion", s.reducedMotion},
                                                     {"rumble", s.rumble},
                                                     {"fullscreen", s.fullscreen},
                                                     {"bestRunGhost", s.bestRunGhost}};
                             })
                    .Operation("ToggleReducedMotion", &SettingsPanel::ToggleReducedMotion)
                    .Operation("ToggleFullscreen", &SettingsPanel::ToggleFullscreen)
                    .Operation("ToggleRumble", &SettingsPanel::ToggleRumble)
                    .Operation("ToggleBestRunGhost", &SettingsPanel::ToggleBestRunGhost));

}  // namespace tether
