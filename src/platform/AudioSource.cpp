/*
 * Keeps a log of requested sounds and a playing flag for each source. Play, PlayOneShot and
 * PlayClipAtPoint append to one list shared by all sources, which History, CountPlays and
 * ClearHistory then read or empty.
 */
#include "platform/AudioSource.h"

#include "platform/GameObject.h"
#include "platform/TypeRegistry.h"

namespace tether {

namespace {
// A function-local static is built on first use, so the list is ready however early a sound is
// requested.
std::vector<AudioSource::PlayRecord>& Records() {
  static std::vector<AudioSource::PlayRecord> records;
  return records;
}
}  // namespace

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { playing = false; }

void AudioSource::Play() {
  // Counted before the empty check, so plays also rises for a source without a clip, although no
  // record is added.
  ++plays;
  playing = !clip.empty();
  if (clip.empty()) return;
  Records().push_back({clip.name, gameObject() ? gameObject()->name : "", false, volume, {}});
}

// Clears only the flag; the records of earlier plays stay in the list.
void AudioSource::Stop() { playing = false; }

// Leaves the playing flag alone. The record holds the product of both volumes: 0.5 on the source
// with a scale of 0.5 logs 0.25.
void AudioSource::PlayOneShot(const SoundRef& sound, float volumeScale) {
  ++plays;
  if (sound.empty()) return;
  Records().push_back({sound.name, gameObject() ? gameObject()->name : "", true, volume * volumeScale, {}});
}

void AudioSource::PlayClipAtPoint(const SoundRef& sound, Vec3 position, float volume) {
  if (sound.empty()) return;
  // No source is involved, so the object name stays empty and the given position is stored
  // instead.
  Records().push_back({sound.name, "", true, volume, position});
}

// Returns the live list, not a copy: later plays show up in it, and an added record can invalidate
// iterators held by the caller.
const std::vector<AudioSource::PlayRecord>& AudioSource::History() { return Records(); }
void AudioSource::ClearHistory() { Records().clear(); }

int AudioSource::CountPlays(const std::string& clipName) {
  int n = 0;
  for (const auto& r : Records()) n += r.clip == clipName ? 1 : 0;
  return n;
}

// Scene keys: clip (sound name), volume, pitch, loop, playOnAwake.
TETHER_REGISTER(AudioSource, "AudioSource",
                .Field("clip", &AudioSource::clip)
                .Field("volume", &AudioSource::volume)
                .Field("pitch", &AudioSource::pitch)
                .Field("loop", &AudioSource::loop)
                .Field("playOnAwake", &AudioSource::playOnAwake)
                .State("plays", &AudioSource::plays)
                .StateFn("isPlaying", [](const AudioSource& s) { return s.isPlaying(); })
                .Operation("Play", &AudioSource::Play)
                .Operation("Stop", &AudioSource::Stop));

}  // namespace tether
