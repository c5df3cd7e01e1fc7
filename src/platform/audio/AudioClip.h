#pragma once
// A rendered sound: mono float samples that the audio backends play and the tools write out.
#include <string>
#include <vector>

namespace tether {

struct AudioClip {
  std::string name;           ///< asset name ("coin", "music_menu", ...)
  int sampleRate = 44100;     ///< samples per second
  std::vector<float> samples; ///< mono, -1..1

  /// Duration in seconds at pitch 1.
  float Length() const;
};

}  // namespace tether
