#pragma once
// The runtime services of one world. The app picks the backends once at start (headless or
// SDL); game code reaches them through the world or the small facades (Input, Time, Audio).
#include <memory>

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
};

}  // namespace tether
