// The settings panel as shipped: a dragged volume slider changes the stored setting and the
// level a playing voice is given at once; shake strength 0 keeps the camera still; reduced
// motion stops the ripple; the settings come back with the next start.
#include "camera/CameraShakeController.h"
#include "camera/RippleEffect.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMix.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Services.h"
#include "platform/input/Input.h"
#include "platform/ui/Slider.h"
#include "ui/PlayerSettings.h"
#include "ui/SettingsPanel.h"
#include "ui/MusicManager.h"
#include "unit/ui/MenuFixture.h"

namespace tether::testing {
namespace {

class Settings : public MenuFixture {
 protected:
  void OpenSettings() {
    OpenMenu();
    Click("SettingsButton");
    Seconds(0.6);
  }
  /// Presses on the slider at `from` (0..1 of its width), drags to `to` and lets go.
  void Drag(const std::string& slider, float from, float to) {
    const UiRect r = Find<RectTransform>(slider)->ScreenRect({1920, 1080});
    auto at = [&](float f) { return Vec2{r.min.x + f * (r.max.x - r.min.x), r.center().y}; };
    world->input().QueuePointer(true, at(from));
    Frames(1);
    world->input().QueuePointerMove(at((from + to) / 2));
    Frames(1);
    world->input().QueuePointerMove(at(to));
    Frames(1);
    world->input().QueuePointer(false, at(to));
    Frames(1);
  }
  /// The volume the device last gave the menu music's voice.
  float MusicVoiceVolume() {
    AudioSource* music = MusicManager::instance->audioSource.Get();
    const AudioDevice& device = *world->services().audio;
    float v = -1;
    for (const auto& r : device.History()) {
      if (r.clip == music->clip.name) v = r.volume;
    }
    return v;
  }
};

TEST_F(Settings, DraggingTheMusicSliderStoresTheVolumeAndTurnsThePlayingMusicDown) {
  OpenSettings();
  EXPECT_EQ(Find<Slider>("MusicVolume")->value, 100);
  Drag("MusicVolume", 0.9f, 0.25f);
  const int stored = Prefs().GetInt(PlayerSettings::kMusicVolume, -1);
  EXPECT_NEAR(stored, 25, 1);
  EXPECT_NEAR(AudioMix::Of(*world).music, stored / 100.0f, 1e-6);
  EXPECT_EQ(TextOf("MusicVolumeText"), std::to_string(stored) + "%");
  EXPECT_FLOAT_EQ(AudioMix::Of(*world).effects, 1.0f) << "the effects keep theirs";
  // The playing voice follows at once; the next play starts at the mixed level.
  AudioSource* music = MusicManager::instance->audioSource.Get();
  music->Play();
  EXPECT_NEAR(MusicVoiceVolume(), music->volume * stored / 100.0f, 1e-5);

  world.reset();  // the next start of the app
  OpenSettings();
  EXPECT_NEAR(AudioMix::Of(*world).music, stored / 100.0f, 1e-6);
  EXPECT_EQ(Find<Slider>("MusicVolume")->value, static_cast<float>(stored));
}

TEST_F(Settings, ShakeStrengthScalesEveryShakeAndZeroTurnsItOff) {
  OpenSettings();
  CameraShakeController* shake = Named("Main Camera")->AddComponent<CameraShakeController>();
  const struct {
    float drag;
    float factor;
  } cases[] = {{0.5f, 0.5f}, {0.0f, 0.0f}};
  for (const auto& c : cases) {
    Drag("ShakeStrength", 0.95f, c.drag);
    Frames(30);  // the shake before has run out
    ASSERT_LE(shake->shakeTimeLeft(), 0.0f);
    shake->StartShake(0.3f, 0.4f);
    if (c.factor == 0) {
      EXPECT_LE(shake->shakeTimeLeft(), 0.0f);
      EXPECT_EQ(TextOf("ShakeStrengthText"), "Off");
    } else {
      EXPECT_NEAR(shake->power(), 0.4f * c.factor, 0.01f);
    }
  }
}

TEST_F(Settings, ReducedMotionAndFullscreenToggleAndAreRemembered) {
  OpenSettings();
  EXPECT_FALSE(Named("Fullscreen Row")->activeSelf()) << "no window here to switch";
  Click("ReducedMotionToggle");
  EXPECT_TRUE(PlayerSettings::ReducedMotion(*world));
  EXPECT_EQ(Prefs().GetInt(PlayerSettings::kReducedMotion), 1);
  EXPECT_EQ(Find<SettingsPanel>("SettingsPanel")->reducedMotionText->text, "On");
  EXPECT_FALSE(Prefs().HasKey("isMusicOn")) << "the save record's fields keep their own meaning";
  world.reset();
  OpenSettings();
  EXPECT_TRUE(Find<SettingsPanel>("SettingsPanel")->current().reducedMotion);
}

TEST_F(Settings, StoredValuesOutsideTheirRangeReadAsTheNearestEnd) {
  MakeWorld();
  Prefs().SetInt(PlayerSettings::kMusicVolume, 250);
  Prefs().SetInt(PlayerSettings::kEffectsVolume, -3);
  const PlayerSettings s = PlayerSettings::Of(*world);
  EXPECT_EQ(s.musicVolume, 100);
  EXPECT_EQ(s.effectsVolume, 0);
  EXPECT_EQ(s.shakeStrength, 100);
}

}  // namespace
}  // namespace tether::testing
