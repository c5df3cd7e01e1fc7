#pragma once
// The runtime services of one world. The world makes input, random and physics; the app wires
// the rest (preferences, the sound bank, the audio device) before the first frame, from the
// backend it picked (headless or SDL). A world that starts without one of them stops with an
// error naming it: a missing service is a wiring fault, never a silent game. Game code reaches
// them through the world or the small facades (Input, Time, Audio).
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tether {

class AudioDevice;
class Input;
class PhysicsWorld;
class Preferences;
class Random;
class RendererIndex;
class SoundBank;
class Screen;
class TweenRunner;
class AdService;
class Haptics;
class World;
class AppHost;
class Demonstration;
struct AudioMix;

class Services {
 public:
  Services();
  ~Services();

  std::unique_ptr<Input> input;
  std::unique_ptr<Random> random;
  std::unique_ptr<PhysicsWorld> physics;
  /// The integer preferences store, set by the app.
  std::unique_ptr<Preferences> prefs;
  /// Clips by sound name, set by the app. Voices of `audio` point into its clips, so it
  /// outlives the device (declared first).
  std::unique_ptr<SoundBank> sounds;
  /// The audio backend (OpenAL, or silent headless and where no device opens), set by the app.
  std::unique_ptr<AudioDevice> audio;
  /// The rewarded-video service, set by the app (headless: scripted, desktop: the local
  /// stand-in); a world without one gets the scripted service on first use.
  std::unique_ptr<AdService> ads;
  /// Sounds that could not be made (no recipe, a bad one): warned about once, then silent.
  std::set<std::string, std::less<>> unplayableSounds;
  /// Sounds played at a point (AudioSource::PlayClipAtPoint) before the bank's workers had their
  /// clips ready: started as the clips come, by the next late update of an audio source.
  struct PointSound {
    std::string sound;
    float x = 0, y = 0, volume = 1;
  };
  std::vector<PointSound> pendingPointSounds;
  /// The music and effects volumes the player chose; made on first use (AudioMix::Of).
  std::unique_ptr<AudioMix> mix;
  /// Store page, quitting and fullscreen; set by the app, or made on first use (AppHost::Of).
  std::unique_ptr<AppHost> app;
  /// Rumble, set by the app from its backend (headless: the recording one, made on first use
  /// by Haptics::Of).
  std::unique_ptr<Haptics> haptics;
  /// A level played by the app's pilot; set by the app, or made on first use (Demonstration::Of).
  std::unique_ptr<Demonstration> demo;
  /// The world's renderers by place, made by the first frame drawn (RendererIndex::Of). Last:
  /// it goes first.
  std::unique_ptr<RendererIndex> renderers;

  /// The name of the first service the app has not wired, or "" when all are there.
  std::string Missing() const;
  /// The wired services; each throws std::logic_error naming a missing one.
  Preferences& Prefs() const;
  SoundBank& Sounds() const;
  AudioDevice& Audio() const;
};

/// The headless backend's services for worlds that no app wires (tests, tools, benchmarks):
/// fills in what is missing with preferences in the world's data directory, a sound bank over
/// its assets and a silent audio device. Lives in platform/headless/.
void EquipHeadlessServices(World& world);

}  // namespace tether
