#pragma once
// Writes clips as 16-bit PCM mono WAV files, so that people can listen to recipes
// (tools/render_sound) and tests can keep what they rendered.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace tether {

class WavWriter {
 public:
  /// The whole file: 44-byte RIFF header, then samples clamped to -1..1 and rounded to 16 bits.
  static std::vector<std::uint8_t> Encode(const AudioClip& clip);
  /// Throws std::runtime_error naming the path when the file cannot be written.
  static void Write(const AudioClip& clip, const std::filesystem::path& path);
};

}  // namespace tether
