#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/scene/Assets.h"
#include "platform/render/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/audio/AudioMix.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Transform.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace tether {

namespace {

// The app wires both before the first frame; a world without them stops with an error.
AudioDevice& DeviceOf(World& world) { return world.services().Audio(); }
SoundBank& SoundsOf(World& world) { return world.services().Sounds(); }

// The clip called `name`, or nullptr while the bank's workers still render it. A sound that
// cannot be made (no recipe, a bad one) is warned about once per world and replaced by the empty
// `standIn` of that name: the device sounds nothing for it but keeps the play on record, and the
// game goes on without the sound. `wait` takes the clip even if that means waiting for a worker.
const AudioClip* ClipOf(World& world, const std::string& name, AudioClip& standIn, bool wait = false) {
  auto& unplayable = world.services().unplayableSounds;
  standIn.name = name;
  if (unplayable.count(name) != 0) return &standIn;
  try {
    return wait ? SoundsOf(world).Get(name) : SoundsOf(world).TryGet(name);
  } catch (const std::exception& e) {
    unplayable.insert(name);
    Log::Warning(std::string("sound not played: ") + e.what());
    return &standIn;
  }
}

}  // namespace

AudioDevice* AudioSource::ExistingDevice() const {
  if (!gameObject() && !World::HasCurrent()) return nullptr;
  return world().services().audio.get();
}

void AudioSource::OnEnable() {
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::LateUpdate() {
  if (!world().services().pendingPointSounds.empty()) StartPendingPointSounds(world());
  if (clipPending_ || !pendingShots_.empty()) StartPending();
  if (MixedVolume() != appliedVolume_ || pitch != appliedPitch_) ApplyLevels();
}

void AudioSource::StartPending() {
  World& w = world();
  AudioClip standIn;
  if (clipPending_) {
    if (const AudioClip* sound = ClipOf(w, clip.name, standIn)) {
      clipPending_ = false;
      StartClip(*sound);
    }
  }
  for (std::size_t i = 0; i < pendingShots_.size();) {
    if (const AudioClip* sound = ClipOf(w, pendingShots_[i].sound.name, standIn)) {
      const float scale = pendingShots_[i].scale;
      pendingShots_.erase(pendingShots_.begin() + static_cast<std::ptrdiff_t>(i));
      StartOneShot(*sound, scale);
    } else {
      ++i;
    }
  }
}

// A clip that loops would never end on its own; one-shots and single plays ring out.
void AudioSource::OnDisable() {
  StopLooping();
  clipPending_ = false;  // a disabled source starts nothing later
  pendingShots_.clear();
}
void AudioSource::OnDestroy() { StopLooping(); }

void AudioSource::StopLooping() {
  if (!loop) return;
  clipPending_ = false;
  if (AudioDevice* device = ExistingDevice()) device->Stop(voice_);
  voice_ = 0;
}

void AudioSource::Play() {
  ++plays;
  World& w = world();
  AudioDevice& device = DeviceOf(w);
  device.Stop(voice_);
  voice_ = 0;
  clipPending_ = false;
  if (clip.empty()) return;
  AudioClip standIn;
  if (const AudioClip* sound = ClipOf(w, clip.name, standIn)) {
    StartClip(*sound);
  } else {
    clipPending_ = true;
  }
}

void AudioSource::StartClip(const AudioClip& sound) {
  appliedVolume_ = MixedVolume();
  voice_ = DeviceOf(world()).Play(sound, appliedVolume_, pitch, loop);
  appliedPitch_ = pitch;
}

void AudioSource::Stop() {
  AudioDevice* device = ExistingDevice();
  if (device) {
    device->Stop(voice_);
    for (const OneShot& shot : oneShots_) device->Stop(shot.voice);
  }
  voice_ = 0;
  oneShots_.clear();
  clipPending_ = false;
  pendingShots_.clear();
}

void AudioSource::PlayOneShot(const SoundRef& sound, float volumeScale) {
  ++plays;
  if (sound.empty()) return;
  AudioClip standIn;
  if (const AudioClip* clipToPlay = ClipOf(world(), sound.name, standIn)) {
    StartOneShot(*clipToPlay, volumeScale);
  } else {
    pendingShots_.push_back({sound, volumeScale});
  }
}

void AudioSource::StartOneShot(const AudioClip& sound, float volumeScale) {
  AudioDevice& device = DeviceOf(world());
  std::erase_if(oneShots_, [&](const OneShot& s) { return !device.IsPlaying(s.voice); });
  const AudioDevice::VoiceId id = device.Play(sound, MixedVolume() * volumeScale, pitch, false);
  if (id != 0) oneShots_.push_back({id, volumeScale});
  appliedVolume_ = MixedVolume();
  appliedPitch_ = pitch;
}

bool AudioSource::isPlaying() const {
  if (clipPending_ || !pendingShots_.empty()) return true;
  const AudioDevice* device = ExistingDevice();
  if (!device) return false;
  if (device->IsPlaying(voice_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) { return device->IsPlaying(s.voice); });
}

void AudioSource::SetVolume(float value) {
  volume = value;
  ApplyLevels();
}

void AudioSource::SetPitch(float value) {
  pitch = value;
  ApplyLevels();
}

float AudioSource::MixedVolume() const {
  if (!gameObject() && !World::HasCurrent()) return volume;
  return volume * AudioMix::Of(world()).Gain(music);
}

void AudioSource::ApplyLevels() {
  const float mixed = MixedVolume();
  appliedVolume_ = mixed;
  appliedPitch_ = pitch;
  AudioDevice* device = ExistingDevice();
  if (!device) return;
  device->SetVolume(voice_, mixed);
  device->SetPitch(voice_, pitch);
  for (const OneShot& shot : oneShots_) {
    device->SetVolume(shot.voice, mixed * shot.scale);
    device->SetPitch(shot.voice, pitch);
  }
}

void AudioSource::PlayClipAtPoint(const SoundRef& sound, Vec3 position, float volume) {
  if (sound.empty() || !World::HasCurrent()) return;
  World& w = World::Current();
  // No source to start it later: the world keeps a sound whose clip the bank's workers still
  // make, and the sources' late update starts it once it is there (no frame waits for a worker).
  auto& pending = w.services().pendingPointSounds;
  pending.push_back({sound.name, position.x, position.y, volume * AudioMix::Of(w).effects});
  StartPendingPointSounds(w);
}

void AudioSource::StartPendingPointSounds(World& w) {
  auto& pending = w.services().pendingPointSounds;
  AudioDevice& device = DeviceOf(w);
  // The ear is where the player looks; a level scrolls far from the origin.
  if (Camera* camera = Camera::MainOf(w)) {
    const Vec3 ear = camera->transform().position();
    device.SetListener(ear.x, ear.y);
  }
  AudioClip standIn;
  std::erase_if(pending, [&](const Services::PointSound& s) {
    const AudioClip* clip = ClipOf(w, s.sound, standIn);
    if (clip) device.PlayAt(*clip, s.x, s.y, s.volume);
    return clip != nullptr;
  });
}

TETHER_REGISTER(AudioSource, "AudioSource",
                .Field("clip", &AudioSource::clip)
                .Field("volume", &AudioSource::volume)
                .Field("pitch", &AudioSource::pitch)
                .Field("loop", &AudioSource::loop)
                .Field("playOnAwake", &AudioSource::playOnAwake)
                .Field("music", &AudioSource::music)
                .Doc("in the music volume group instead of the effects")
                .State("plays", &AudioSource::plays)
                .StateFn("isPlaying", [](const AudioSource& s) { return s.isPlaying(); })
                .Operation("Play", &AudioSource::Play)
                .Operation("Stop", &AudioSource::Stop));

}  // namespace tether
