#pragma once

#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/core/Math.h"

namespace tether {

class World;

// A sound emitter on a scene object: one clip with its volume and pitch, plus one-shots that
// overlap it. It plays through its world's audio device (services().audio) with clips from the
// world's sound bank (services().sounds), both wired by the app; every play is on the device's
// History().
class AudioSource : public Component {
 public:
  SoundRef clip;             ///< sound asset played by Play()
  float volume = 1.0f;       ///< 0..1; write it with SetVolume to reach a playing voice at once
  float pitch = 1.0f;        ///< 1 = normal speed, 0.5 = an octave down; see SetPitch
  bool loop = false;
  bool playOnAwake = false;  ///< starts `clip` whenever the source becomes enabled
  bool music = false;        ///< plays in the music group of the mix (AudioMix), else in effects

  void OnEnable() override;
  /// Picks up `volume` or `pitch` written straight to the fields (by data bindings, say).
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Starts `clip` from its beginning, cutting the one this source played before.
  void Play();
  /// Silences the clip and this source's one-shots.
  void Stop();
  /// `sound` once at `volume` × `volumeScale`, over whatever this source already plays.
  void PlayOneShot(const SoundRef& sound, float volumeScale = 1.0f);
  /// True while the clip or one of this source's one-shots sounds (paused with the app counts,
  /// and so does a sound that waits for its clip to finish rendering).
  bool isPlaying() const;

  void SetVolume(float value);
  /// The slow-motion music goes down to 0.07 here; the playing clip follows at once.
  void SetPitch(float value);

  /// A one-shot heard from a world position (relative to the main camera), needing no source.
  static void PlayClipAtPoint(const SoundRef& sound, Vec3 position, float volume = 1.0f);
  /// Starts the point sounds of `world` whose clips have become ready (from a late update).
  static void StartPendingPointSounds(World& world);

  int plays = 0;  ///< Play() and PlayOneShot() calls on this source

 private:
  struct OneShot {
    AudioDevice::VoiceId voice = 0;
    float scale = 1.0f;  // volumeScale it was started with
  };

  /// The device of this source's world, if one has been made (never makes one).
  AudioDevice* ExistingDevice() const;
  void ApplyLevels();
  /// `volume` × this source's group gain, what the device is given.
  float MixedVolume() const;
  void StopLooping();

  AudioDevice::VoiceId voice_ = 0;  // the clip started by Play()
  std::vector<OneShot> oneShots_;
  void StartClip(const AudioClip& sound);
  void StartOneShot(const AudioClip& sound, float volumeScale);
  void StartPending();

  // Plays asked for while the sound bank's workers still rendered the clip: started by the first
  // LateUpdate that finds it ready, so that no frame waits for a render.
  bool clipPending_ = false;
  struct PendingShot {
    SoundRef sound;
    float scale = 1.0f;
  };
  std::vector<PendingShot> pendingShots_;
  float appliedVolume_ = 1.0f, appliedPitch_ = 1.0f;  // what the live voices were given (mixed)
};

}  // namespace tether
