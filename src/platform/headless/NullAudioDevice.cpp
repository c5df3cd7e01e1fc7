// Silent audio backend for tests and headless runs.
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/audio/AudioDevice.h"

namespace tether {

namespace {

// Plays nothing, but keeps every voice for as long as it would sound, counting time only in
// Update steps, so that headless runs see the same voices on every run.
class NullAudioDevice final : public AudioDevice {
 public:
  VoiceId Play(const AudioClip& clip, float volume, float pitch, bool loop) override {
    return Start(clip, volume, pitch, loop, false, 0.0f, 0.0f);
  }

  VoiceId PlayAt(const AudioClip& clip, float x, float y, float volume) override {
    return Start(clip, volume, 1.0f, false, true, x, y);
  }

  void Stop(VoiceId voice) override { voices_.erase(voice); }
  bool IsPlaying(VoiceId voice) const override { return voices_.count(voice) != 0; }

  void SetVolume(VoiceId voice, float volume) override {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = std::max(volume, 0.0f);
  }

  void SetPitch(VoiceId voice, float pitch) override {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.pitch = std::max(pitch, kMinPitch);
  }

  void SetListener(float, float) override {}
  void SetPaused(bool paused) override { paused_ = paused; }

  void Update(float realDt) override {
    clock_ += realDt;
    if (paused_) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
      Voice& v = it->second;
      v.position += static_cast<double>(realDt) * v.pitch;
      if (!v.loop && v.position >= v.length) {
        it = voices_.erase(it);
      } else {
        if (v.loop) v.position = std::fmod(v.position, v.length);
        ++it;
      }
    }
  }

  const std::vector<PlayRecord>& History() const override { return history_; }

 private:
  struct Voice {
    double length = 0.0;    // seconds of clip at pitch 1
    double position = 0.0;  // seconds of clip played
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
  };

  VoiceId Start(const AudioClip& clip, float volume, float pitch, bool loop, bool positional,
                float x, float y) {
    VoiceId id = 0;
    if (clip.frames() > 0 && MakeRoom()) {
      id = nextId_++;
      voices_[id] = Voice{clip.Length(), 0.0, std::max(volume, 0.0f), std::max(pitch, kMinPitch), loop};
    }
    history_.push_back(PlayRecord{clip.name, id, volume, pitch, loop, positional, x, y, clock_});
    return id;
  }

  // Frees a voice when all are busy, the same way the OpenAL backend does: the oldest one-shot.
  bool MakeRoom() {
    if (voices_.size() < static_cast<std::size_t>(kVoiceLimit)) return true;
    auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const auto& v) { return !v.second.loop; });
    if (oldest == voices_.end()) return false;
    voices_.erase(oldest);  // ids grow, so the first one-shot in the map is the oldest
    return true;
  }

  std::map<VoiceId, Voice> voices_;
  std::vector<PlayRecord> history_;
  VoiceId nextId_ = 1;
  double clock_ = 0.0;
  bool paused_ = false;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateNullAudioDevice() { return std::make_unique<NullAudioDevice>(); }

}  // namespace tether
