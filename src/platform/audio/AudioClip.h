#pragma once
// A rendered sound: mono samples that the audio backends play and the tools write out. The
// synthesiser makes float samples; the sound bank keeps a clip as 16-bit samples (what every
// backend plays and the WAV writer writes), half the memory of the music. A long clip read from
// the sound cache keeps its samples in the cache file instead (`stream`), read as it plays.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/ClipStream.h"

namespace tether {

struct AudioClip {
  std::string name;                ///< asset name ("coin", "music_menu", ...)
  int sampleRate = 44100;          ///< samples per second
  std::vector<float> samples;      ///< mono, -1..1, as rendered (empty once compact)
  std::vector<std::int16_t> pcm;   ///< mono 16-bit, once compact
  std::shared_ptr<const ClipStream> stream;  ///< set: the samples stay in a file (pcm, samples empty)

  /// Duration in seconds at pitch 1.
  float Length() const;
  /// Samples in the clip, whichever way it holds them.
  std::size_t frames() const { return stream ? stream->frames() : pcm.empty() ? samples.size() : pcm.size(); }
  /// Samples [first, first + count) as 16 bits into `out`, whichever way the clip holds them;
  /// past the end is silence. Allocates nothing. False when a streamed file could not give them.
  bool Read(std::size_t first, std::size_t count, std::int16_t* out) const;
  /// Turns the float samples into 16-bit ones (clamped to -1..1, a non-finite one as 0) and frees them.
  void Compact();
  /// One float sample as 16 bits, the way every backend rounds it.
  static std::int16_t ToPcm(float sample);
};

}  // namespace tether
