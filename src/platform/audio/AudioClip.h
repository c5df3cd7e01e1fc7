#pragma once
// A rendered sound: mono samples that the audio backends play and the tools write out. The
// synthesiser makes float samples; the sound bank keeps a clip as 16-bit samples (what every
// backend plays and the WAV writer writes), half the memory of the music.
#include <cstdint>
#include <string>
#include <vector>

namespace tether {

struct AudioClip {
  std::string name;                ///< asset name ("coin", "music_menu", ...)
  int sampleRate = 44100;          ///< samples per second
  std::vector<float> samples;      ///< mono, -1..1, as rendered (empty once compact)
  std::vector<std::int16_t> pcm;   ///< mono 16-bit, once compact

  /// Duration in seconds at pitch 1.
  float Length() const;
  /// Samples in the clip, whichever way it holds them.
  std::size_t frames() const { return pcm.empty() ? samples.size() : pcm.size(); }
  /// Turns the float samples into 16-bit ones (clamped to -1..1, a non-finite one as 0) and frees them.
  void Compact();
  /// One float sample as 16 bits, the way every backend rounds it.
  static std::int16_t ToPcm(float sample);
};

}  // namespace tether
