#pragma once
// The runtime services of one world. The app picks the backends once at start (headless or
// SDL); game code reaches them through the world or the small facades (Input, Time, Audio).
#include <memory>
#include <set>
#include <string>

namespace tether {

class AudioDevice;
class Input;
class PhysicsWorld;
class Preferences;
class Random;
class SoundBank;
class Screen;
class TweenRunner;
class AdService;
class AppHost;
struct AudioMix;

class Services {
 public:
  Services();
  ~Services();

  std::unique_ptr<Input> input;
  std::unique_ptr<Random> random;
  std::unique_ptr<PhysicsWorld> physics;
  /// The integer preferences store; made from the world's data directory on first use when the
  /// app has not set one.
  std::unique_ptr<Preferences> prefs;
  /// Clips by sound name, set by the app; otherwise made over the world's assets on first use.
  /// Voices of `audio` point into its clips, so it outlives the device (declared first).
  std::unique_ptr<SoundBank> sounds;
  /// The audio backend (OpenAL or silent), set by the app; a world without one gets a silent
  /// device on the first play.
  std::unique_ptr<AudioDevice> audio;
  /// The rewarded-video service, set by the app (headless: scripted, desktop: the local
  /// stand-in); a world without one gets the scripted service on first use.
  std::unique_ptr<AdService> ads;
  /// Sounds that could not be made (no recipe, a bad one): warned about once, then silent.
  std::set<std::string, std::less<>> unplayableSounds;
  /// The music and effects volumes the player chose; made on first use (AudioMix::Of).
  std::unique_ptr<AudioMix> mix;
  /// Store page, quitting and fullscreen; set by the app, or made on first use (AppHost::Of).
  std::unique_ptr<AppHost> app;
};

}  // namespace tether
