#pragma once
// The audio backend contract: voices that play clips with a volume and pitch, one-shots at a
// world position, and a record of what was played. One backend is chosen at start: OpenAL Soft
// (sdl/OpenAlAudioDevice.cpp) or the silent one for tests and headless runs
// (headless/NullAudioDevice.cpp).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace tether {

class AudioDevice {
 public:
  using VoiceId = std::uint32_t;  ///< 0 = none; ids are never reused, so a stale id is just "not playing"

  /// One Play or PlayAt call, kept so that tests and dumps can see what the game played.
  struct PlayRecord {
    std::string clip;        ///< clip name
    VoiceId voice = 0;       ///< 0 when no voice could be had
    float volume = 1.0f;     ///< as asked for, 0..1
    float pitch = 1.0f;      ///< as asked for; 1 = normal, 0.5 = an octave down
    bool loop = false;
    bool positional = false; ///< PlayAt: x, y hold the world position (world units)
    float x = 0.0f, y = 0.0f;
    double time = 0.0;       ///< device clock: the sum of the Update steps before the call (seconds)
  };

  /// Voices that can sound at once. When all are busy a new voice takes over the oldest
  /// one-shot; looping voices (music, hums) are never taken, and with only those left Play gives 0.
  static constexpr int kVoiceLimit = 32;
  /// Pitch is kept at or above this, so that a voice always ends.
  static constexpr float kMinPitch = 0.01f;

  virtual ~AudioDevice() = default;

  /// Starts a new voice; one-shots of the same clip overlap. The clip must outlive the voice
  /// (SoundBank clips do). Pitch scales speed and frequency together, as a tape would.
  /// An empty clip plays nothing and gives 0.
  virtual VoiceId Play(const AudioClip& clip, float volume, float pitch, bool loop) = 0;
  /// A one-shot heard from a world position relative to the listener (SetListener).
  virtual VoiceId PlayAt(const AudioClip& clip, float x, float y, float volume) = 0;
  virtual void Stop(VoiceId voice) = 0;
  /// True while the voice plays or is paused with the device.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  /// World position of the ear (normally the camera centre).
  virtual void SetListener(float x, float y) = 0;
  /// Pauses every voice, for the app going to the background; new voices start paused too.
  virtual void SetPaused(bool paused) = 0;
  /// Once per frame with the real (unscaled) seconds since the last one: reclaims finished
  /// voices. The silent backend also advances its voices by `realDt`, since it has no clock.
  virtual void Update(float realDt) = 0;
  /// Every Play and PlayAt since the device was made, oldest first.
  virtual const std::vector<PlayRecord>& History() const = 0;
};

/// Silent backend: voices end when length / pitch of their clip has passed in Update steps.
std::unique_ptr<AudioDevice> CreateNullAudioDevice();
/// OpenAL Soft backend; nullptr when no output device can be opened.
std::unique_ptr<AudioDevice> CreateOpenAlAudioDevice();

}  // namespace tether
