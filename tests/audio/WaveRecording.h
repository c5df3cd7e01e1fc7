#pragma once
// Reading back what OpenAL Soft's "wave" output wrote (a WAV file instead of a sound card) and
// measuring it: where the sound is, how loud, and how fast it swings.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tether::audiotest {

/// What the wave output wrote, as float frames.
struct Recording {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> left, right;  // right == left for mono output
};

inline std::uint32_t Le(const std::vector<char>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

/// Reads 16-bit PCM or 32-bit float WAV, plain or "extensible", whichever OpenAL Soft chose.
inline Recording ReadWav(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<char> b((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  Recording rec;
  if (b.size() < 12 || std::string(b.data(), 4) != "RIFF" || std::string(b.data() + 8, 4) != "WAVE") return rec;
  int format = 0, bits = 0;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string id(b.data() + at, 4);
    std::size_t size = Le(b, at + 4, 4);
    const std::size_t body = at + 8;
    if (id == "fmt ") {
      format = static_cast<int>(Le(b, body, 2));
      rec.channels = static_cast<int>(Le(b, body + 2, 2));
      rec.sampleRate = static_cast<int>(Le(b, body + 4, 4));
      bits = static_cast<int>(Le(b, body + 14, 2));
      if (format == 0xFFFE) format = static_cast<int>(Le(b, body + 24, 2));  // sub-format GUID
    } else if (id == "data") {
      // The size may be unset if the writer was cut short: then take the rest of the file.
      size = std::min(size == 0 ? b.size() : size, b.size() - body);
      const int bytes = bits / 8;
      const std::size_t frames = size / static_cast<std::size_t>(bytes * rec.channels);
      for (std::size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < std::min(rec.channels, 2); ++c) {
          const std::size_t p = body + (f * static_cast<std::size_t>(rec.channels) + static_cast<std::size_t>(c)) *
                                           static_cast<std::size_t>(bytes);
          float v = 0.0f;
          if (format == 1 && bits == 16) {
            v = static_cast<std::int16_t>(Le(b, p, 2)) / 32768.0f;
          } else if (format == 3 && bits == 32) {
            std::uint32_t u = Le(b, p, 4);
            std::memcpy(&v, &u, 4);
          }
          (c == 0 ? rec.left : rec.right).push_back(v);
        }
      }
      if (rec.channels == 1) rec.right = rec.left;
      break;
    }
    at = body + size + (size & 1u);
  }
  return rec;
}

/// A stretch of sound between silences, in frames of the recording.
struct Burst {
  std::size_t begin = 0, end = 0;
  double Seconds(int rate) const { return static_cast<double>(end - begin) / rate; }
};

inline std::vector<Burst> FindBursts(const Recording& rec, float threshold = 0.01f, double gapSeconds = 0.08) {
  std::vector<Burst> bursts;
  const auto gap = static_cast<std::size_t>(gapSeconds * rec.sampleRate);
  for (std::size_t i = 0; i < rec.left.size(); ++i) {
    if (std::max(std::fabs(rec.left[i]), std::fabs(rec.right[i])) < threshold) continue;
    if (bursts.empty() || i > bursts.back().end + gap) bursts.push_back(Burst{i, i + 1});
    bursts.back().end = i + 1;
  }
  return bursts;
}

inline double Rms(const std::vector<float>& s, Burst b) {
  double sum = 0.0;
  for (std::size_t i = b.begin; i < b.end; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, b.end - b.begin)));
}

/// Dominant frequency of a plain tone: half its sign changes per second, over the middle of the burst.
inline double ToneFrequency(const Recording& rec, Burst b) {
  const std::size_t trim = (b.end - b.begin) / 10;
  int crossings = 0;
  for (std::size_t i = b.begin + trim + 1; i < b.end - trim; ++i) {
    if ((rec.left[i - 1] < 0.0f) != (rec.left[i] < 0.0f)) ++crossings;
  }
  return crossings * 0.5 * rec.sampleRate / static_cast<double>(b.end - b.begin - 2 * trim);
}

/// Swings through zero per second, halved (the frequency of a tone), over frames [begin, end).
/// A swing counts only once the signal passes `hysteresis` on the other side, so that the
/// output's dither around silence adds none.
inline double CrossingRate(const Recording& rec, std::size_t begin, std::size_t end, float hysteresis = 0.004f) {
  end = std::min(end, rec.left.size());
  if (end <= begin + 1) return 0.0;
  int side = 0;  // -1 below, +1 above, 0 not yet known
  int crossings = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const float v = rec.left[i] + rec.right[i];
    const int now = v > hysteresis ? 1 : v < -hysteresis ? -1 : 0;
    if (now == 0) continue;
    if (side != 0 && now != side) ++crossings;
    side = now;
  }
  return crossings * 0.5 * rec.sampleRate / static_cast<double>(end - begin);
}

}  // namespace tether::audiotest
