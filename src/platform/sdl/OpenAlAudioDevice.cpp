// Audio backend on OpenAL Soft.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace tether {

namespace {

// Positional one-shots: the ear sits this far (world units) in front of the play plane. A screen
// is about 18 units wide, so a sound anywhere on it is heard at nearly full volume and pans at
// most ~20 degrees, while one far off screen fades (inverse distance beyond kEarDistance).
constexpr float kEarDistance = 25.0f;
constexpr float kMaxDistance = 200.0f;

// A streamed clip (the music) is fed to its source in this many buffers of kStreamChunk
// samples: 0.74 s ahead at 44.1 kHz, many frames of slack for the refill in Update.
constexpr int kStreamBuffers = 4;
constexpr std::size_t kStreamChunk = 8192;

// Plays clips on a fixed pool of OpenAL sources; each clip is uploaded once as 16-bit mono, but
// for a streamed one, which a source plays from a queue of short buffers refilled as they end.
class OpenAlAudioDevice final : public AudioDevice {
 public:
  static std::unique_ptr<AudioDevice> Open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
      if (context != nullptr) alcDestroyContext(context);
      alcCloseDevice(device);
      return nullptr;
    }
    std::unique_ptr<OpenAlAudioDevice> self(new OpenAlAudioDevice(device, context));
    alGetError();
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    for (int i = 0; i < kVoiceLimit; ++i) {
      ALuint source = 0;
      alGenSources(1, &source);
      if (alGetError() != AL_NO_ERROR) break;  // a device may offer fewer sources
      self->slots_.push_back(Slot{source});
    }
    if (self->slots_.empty()) return nullptr;
    return self;
  }

  ~OpenAlAudioDevice() override {
    for (Slot& slot : slots_) {
      alSourceStop(slot.source);
      alDeleteSources(1, &slot.source);
      if (slot.queue[0] != 0) alDeleteBuffers(kStreamBuffers, slot.queue.data());
    }
    for (auto& [name, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
    for (ALuint id : retired_) alDeleteBuffers(1, &id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  VoiceId Play(const AudioClip& clip, float volume, float pitch, bool loop) override {
    return Start(clip, volume, pitch, loop, false, 0.0f, 0.0f);
  }

  VoiceId PlayAt(const AudioClip& clip, float x, float y, float volume) override {
    return Start(clip, volume, 1.0f, false, true, x, y);
  }

  void Stop(VoiceId voice) override {
    if (Slot* slot = Find(voice)) {
      alSourceStop(slot->source);
      Release(*slot);
    }
  }

  bool IsPlaying(VoiceId voice) const override {
    if (voice == 0) return false;
    return std::any_of(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.voice == voice && Busy(s); });
  }

  void SetVolume(VoiceId voice, float volume) override {
    if (Slot* slot = Find(voice)) alSourcef(slot->source, AL_GAIN, std::max(volume, 0.0f));
  }

  void SetPitch(VoiceId voice, float pitch) override {
    if (Slot* slot = Find(voice)) alSourcef(slot->source, AL_PITCH, std::max(pitch, kMinPitch));
  }

  void SetListener(float x, float y) override {
    listenerX_ = x;
    listenerY_ = y;
    for (Slot& slot : slots_) {
      if (slot.voice != 0 && slot.positional) Place(slot);
    }
  }

  void SetPaused(bool paused) override {
    if (paused == paused_) return;
    paused_ = paused;
    for (Slot& slot : slots_) {
      if (slot.voice == 0) continue;
      if (paused && State(slot) == AL_PLAYING) {
        alSourcePause(slot.source);
        slot.waiting = true;
      } else if (!paused && slot.waiting) {
        alSourcePlay(slot.source);
        slot.waiting = false;
      }
    }
  }

  void Update(float realDt) override {
    clock_ += realDt;
    for (Slot& slot : slots_) {
      if (slot.voice != 0 && slot.stream != nullptr) Refill(slot);
      if (slot.voice != 0 && !Busy(slot)) Release(slot);
    }
    // Buffers replaced while a source still played them can go once nothing uses them.
    std::erase_if(retired_, [](ALuint id) {
      alGetError();
      alDeleteBuffers(1, &id);
      return alGetError() == AL_NO_ERROR;
    });
  }

  const std::vector<PlayRecord>& History() const override { return history_; }

 private:
  struct Slot {
    ALuint source = 0;
    VoiceId voice = 0;       // 0 = free
    bool loop = false;
    bool positional = false;
    bool waiting = false;    // paused with the device, or started while it was paused
    float x = 0.0f, y = 0.0f;
    // Streaming: the clip it plays (nullptr for a whole buffer), the next sample to queue, and
    // whether a one-shot has queued its last one. The buffers are the slot's, made on first use.
    const AudioClip* stream = nullptr;
    std::size_t next = 0;
    bool fed = false;
    std::array<ALuint, kStreamBuffers> queue{};
  };
  struct Buffer {
    ALuint id = 0;
    const void* data = nullptr;  // identifies the clip's samples the buffer was made from
    std::size_t frames = 0;
    int sampleRate = 0;
  };

  OpenAlAudioDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

  static ALint State(const Slot& slot) {
    ALint state = AL_STOPPED;
    alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
    return state;
  }

  static bool Busy(const Slot& slot) {
    if (slot.voice == 0) return false;
    if (slot.waiting) return true;
    ALint state = State(slot);
    // A stream that ran dry before its end (a long stall) is started again by the next refill.
    return state == AL_PLAYING || state == AL_PAUSED || (slot.stream != nullptr && !slot.fed);
  }

  Slot* Find(VoiceId voice) {
    if (voice == 0) return nullptr;
    auto it = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.voice == voice; });
    return it == slots_.end() ? nullptr : &*it;
  }

  void Release(Slot& slot) {
    if (slot.stream != nullptr) alSourceStop(slot.source);  // stopped, its queue can be emptied
    alSourcei(slot.source, AL_BUFFER, 0);
    slot.voice = 0;
    slot.waiting = false;
    slot.stream = nullptr;
  }

  // Fills `buffer` with the stream's next samples, round to the start for a loop; false when
  // a one-shot has nothing left. The scratch space is the device's: nothing is allocated.
  bool Feed(Slot& slot, ALuint buffer) {
    const AudioClip& clip = *slot.stream;
    const std::size_t frames = clip.frames();
    std::size_t filled = 0;
    while (filled < kStreamChunk) {
      if (slot.next >= frames) {
        if (!slot.loop) break;
        slot.next = 0;
      }
      const std::size_t count = std::min(kStreamChunk - filled, frames - slot.next);
      clip.Read(slot.next, count, scratch_.data() + filled);  // what cannot be read plays as silence
      slot.next += count;
      filled += count;
    }
    if (slot.next >= frames && !slot.loop) slot.fed = true;
    if (filled == 0) return false;
    alBufferData(buffer, AL_FORMAT_MONO16, scratch_.data(), static_cast<ALsizei>(filled * sizeof(ALshort)),
                 clip.sampleRate);
    alSourceQueueBuffers(slot.source, 1, &buffer);
    return true;
  }

  // Queues the stream's next samples in the buffers its source has finished with.
  void Refill(Slot& slot) {
    ALint done = 0;
    alGetSourcei(slot.source, AL_BUFFERS_PROCESSED, &done);
    for (; done > 0; --done) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(slot.source, 1, &buffer);
      if (!slot.fed) Feed(slot, buffer);
    }
    if (!slot.waiting && State(slot) == AL_STOPPED) {
      ALint queued = 0;
      alGetSourcei(slot.source, AL_BUFFERS_QUEUED, &queued);
      if (queued > 0) alSourcePlay(slot.source);
    }
  }

  // Starts a stream on `slot`: its buffers filled from the clip's start.
  bool StartStream(Slot& slot, const AudioClip& clip) {
    if (slot.queue[0] == 0) {
      alGetError();
      alGenBuffers(kStreamBuffers, slot.queue.data());
      if (alGetError() != AL_NO_ERROR) {
        slot.queue = {};
        return false;
      }
    }
    alSourcei(slot.source, AL_BUFFER, 0);
    slot.stream = &clip;
    slot.next = 0;
    slot.fed = false;
    for (ALuint buffer : slot.queue) {
      if (slot.fed || !Feed(slot, buffer)) break;
    }
    return true;
  }

  void Place(const Slot& slot) {
    if (slot.positional) {
      alSource3f(slot.source, AL_POSITION, slot.x - listenerX_, slot.y - listenerY_, -kEarDistance);
      alSourcef(slot.source, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
      alSource3f(slot.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
      alSourcef(slot.source, AL_ROLLOFF_FACTOR, 0.0f);
    }
  }

  // A free source, else the one of the oldest one-shot (voice ids grow with age).
  Slot* TakeSlot() {
    Slot* oldest = nullptr;
    for (Slot& slot : slots_) {
      if (!Busy(slot)) {
        if (slot.voice != 0) Release(slot);
        return &slot;
      }
      if (!slot.loop && (oldest == nullptr || slot.voice < oldest->voice)) oldest = &slot;
    }
    if (oldest != nullptr) {
      alSourceStop(oldest->source);
      Release(*oldest);
    }
    return oldest;
  }

  static const void* Data(const AudioClip& clip) {
    return clip.pcm.empty() ? static_cast<const void*>(clip.samples.data()) : clip.pcm.data();
  }

  ALuint BufferFor(const AudioClip& clip) {
    auto it = buffers_.find(clip.name);
    if (it != buffers_.end()) {
      const Buffer& b = it->second;
      if (b.data == Data(clip) && b.frames == clip.frames() && b.sampleRate == clip.sampleRate) {
        return b.id;
      }
      retired_.push_back(b.id);  // another clip under the same name: upload it afresh
      buffers_.erase(it);
    }
    // A compact clip is uploaded as it is; float samples are rounded the same way first.
    std::vector<ALshort> converted;
    if (clip.pcm.empty()) {
      converted.resize(clip.samples.size());
      std::transform(clip.samples.begin(), clip.samples.end(), converted.begin(), AudioClip::ToPcm);
    }
    const ALshort* pcm = clip.pcm.empty() ? converted.data() : clip.pcm.data();
    const std::size_t frames = clip.frames();
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(id, AL_FORMAT_MONO16, pcm, static_cast<ALsizei>(frames * sizeof(ALshort)), clip.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &id);
      return 0;
    }
    buffers_.emplace(clip.name, Buffer{id, Data(clip), frames, clip.sampleRate});
    return id;
  }

  VoiceId Start(const AudioClip& clip, float volume, float pitch, bool loop, bool positional,
                float x, float y) {
    VoiceId id = 0;
    const bool streamed = clip.stream != nullptr;
    ALuint buffer = clip.frames() == 0 || streamed ? 0 : BufferFor(clip);
    Slot* slot = buffer != 0 || (streamed && clip.frames() > 0) ? TakeSlot() : nullptr;
    if (slot != nullptr) {
      *slot = Slot{slot->source, nextId_, loop, positional, paused_, x, y, nullptr, 0, false, slot->queue};
      if (!streamed) {
        alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(buffer));
      } else if (!StartStream(*slot, clip)) {
        slot->voice = 0;
        slot = nullptr;
      }
    }
    if (slot != nullptr) {
      id = nextId_++;
      alSourcef(slot->source, AL_GAIN, std::max(volume, 0.0f));
      alSourcef(slot->source, AL_PITCH, std::max(pitch, kMinPitch));
      // A stream loops by queueing its start after its end.
      alSourcei(slot->source, AL_LOOPING, loop && !streamed ? AL_TRUE : AL_FALSE);
      alSourcei(slot->source, AL_SOURCE_RELATIVE, AL_TRUE);
      alSourcef(slot->source, AL_REFERENCE_DISTANCE, kEarDistance);
      alSourcef(slot->source, AL_MAX_DISTANCE, kMaxDistance);
      Place(*slot);
      if (!paused_) alSourcePlay(slot->source);
    }
    history_.push_back(PlayRecord{clip.name, id, volume, pitch, loop, positional, x, y, clock_});
    return id;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::vector<Slot> slots_;
  std::map<std::string, Buffer> buffers_;
  std::vector<ALuint> retired_;
  std::vector<PlayRecord> history_;
  std::vector<ALshort> scratch_ = std::vector<ALshort>(kStreamChunk);  // the samples being queued
  VoiceId nextId_ = 1;
  double clock_ = 0.0;
  float listenerX_ = 0.0f, listenerY_ = 0.0f;
  bool paused_ = false;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateOpenAlAudioDevice() { return OpenAlAudioDevice::Open(); }

}  // namespace tether
