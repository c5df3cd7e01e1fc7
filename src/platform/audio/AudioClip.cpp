/*
 * Reads and converts a clip held as a stream, 16-bit samples or floats; Read tries them in that
 * order.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace tether {

float AudioClip::Length() const {
  if (sampleRate <= 0) return 0.0f;
  return static_cast<float>(static_cast<double>(frames()) / sampleRate);
}

std::int16_t AudioClip::ToPcm(float sample) {
  // Clamp lets NaN through, so it is caught first. 0.5 becomes 16383.5 and rounds to 16384.
  const float clamped = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
  return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
}

bool AudioClip::Read(std::size_t first, std::size_t count, std::int16_t* out) const {
  if (stream) return stream->Read(first, count, out);
  const std::size_t n = frames();
  // With 100 frames, first 90 and count 20, 10 are copied and 10 are zeroed.
  const std::size_t have = first < n ? std::min(count, n - first) : 0;
  if (have > 0 && pcm.empty()) {
    std::transform(samples.data() + first, samples.data() + first + have, out, ToPcm);
  } else if (have > 0) {
    std::copy_n(pcm.data() + first, have, out);
  }
  std::fill(out + have, out + count, std::int16_t{0});
  return true;
}

void AudioClip::Compact() {
  // A second call must not wipe pcm.
  if (samples.empty()) return;
  pcm.resize(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), ToPcm);
  samples = {};
}

}  // namespace tether
