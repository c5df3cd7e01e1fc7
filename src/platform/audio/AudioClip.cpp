#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace tether {

float AudioClip::Length() const {
  if (sampleRate <= 0) return 0.0f;
  return static_cast<float>(static_cast<double>(frames()) / sampleRate);
}

std::int16_t AudioClip::ToPcm(float sample) {
  const float clamped = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
  return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
}

void AudioClip::Compact() {
  if (samples.empty()) return;
  pcm.resize(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), ToPcm);
  samples = {};
}

}  // namespace tether
