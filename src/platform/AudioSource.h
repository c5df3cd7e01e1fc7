#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/FieldCodec.h"
#include "platform/Math.h"

namespace tether {

// A sound emitter on a scene object: one clip with its volume and pitch, plus one-shots.
// Every play is recorded so that tests and dumps can tell what the game played; without an
// audio device the source stays silent and a started clip counts as playing until Stop().
class AudioSource : public Component {
 public:
  SoundRef clip;             ///< sound asset played by Play()
  float volume = 1.0f;       ///< 0..1
  float pitch = 1.0f;        ///< 1 = normal speed
  bool loop = false;
  bool playOnAwake = false;  ///< starts `clip` when the object is created

  /// One play as the game asked for it.
  struct PlayRecord {
    std::string clip;
    std::string source;      ///< object name, "" for PlayClipAtPoint
    bool oneShot = false;
    float volume = 1.0f;
    Vec3 position{};         ///< PlayClipAtPoint only
  };

  void Awake() override;
  void OnDisable() override;

  void Play();
  void Stop();
  void PlayOneShot(const SoundRef& sound, float volumeScale = 1.0f);
  bool isPlaying() const { return playing; }

  /// A one-shot heard from a world position, needing no source object.
  static void PlayClipAtPoint(const SoundRef& sound, Vec3 position, float volume = 1.0f);

  /// Every play since the last ClearHistory(), oldest first.
  static const std::vector<PlayRecord>& History();
  static void ClearHistory();
  /// Plays of `clipName` in the history.
  static int CountPlays(const std::string& clipName);

  int plays = 0;  ///< Play() and PlayOneShot() calls on this source

 private:
  bool playing = false;
};

}  // namespace tether
