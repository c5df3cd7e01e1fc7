// Plays clips through the OpenAL backend into OpenAL Soft's "wave" output (a WAV file instead of
// a sound card) and checks what came out: the coin is audible, pitch 1 keeps a tone's length and
// frequency, pitch 0.07 stretches it about 14 times and lowers it as much, and positional
// one-shots pan towards their side, and a clip streamed from a file sounds as the whole clip does
// (once, looped, slowed, paused). Exit status 0 when every check holds.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundBank.h"
#include "WaveRecording.h"
#include "support/AllocationCounter.h"

namespace fs = std::filesystem;
using tether::AudioClip;
using tether::AudioDevice;
using namespace tether::audiotest;

namespace {

int failures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s  %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++failures;
}

AudioClip Tone(double freq, double seconds) {
  AudioClip clip;
  clip.name = "tone";
  const auto n = static_cast<std::size_t>(seconds * clip.sampleRate);
  const double fade = 0.005 * clip.sampleRate;
  for (std::size_t i = 0; i < n; ++i) {
    const double edge = std::min({1.0, i / fade, (n - 1 - i) / fade});
    clip.samples.push_back(static_cast<float>(0.8 * edge * std::sin(2.0 * 3.14159265358979 * freq * i / clip.sampleRate)));
  }
  return clip;
}

// Opens the device, lets `play` start voices, pumps frames until nothing plays, closes the
// device (which finishes the file) and reads what was written.
Recording Session(const fs::path& wav, const std::function<void(AudioDevice&, const std::function<void()>&)>& play) {
  std::unique_ptr<AudioDevice> device = tether::CreateOpenAlAudioDevice();
  if (!device) {
    Check(false, "OpenAL opens the wave output device");
    return {};
  }
  auto last = std::chrono::steady_clock::now();
  AudioDevice& d = *device;
  auto drain = [&] {  // wait for every voice to end, as the game's frames would
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool playing = true;
    while (playing && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const auto now = std::chrono::steady_clock::now();
      d.Update(std::chrono::duration<float>(now - last).count());
      last = now;
      playing = false;
      for (const auto& record : d.History()) playing = playing || d.IsPlaying(record.voice);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // silence between bursts
  };
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  play(d, drain);
  device.reset();
  return ReadWav(wav);
}

// A rising tone of `seconds` (300 to 1500 Hz), so that samples out of order or missing would show.
AudioClip Chirp(double seconds) {
  AudioClip clip;
  clip.name = "chirp";
  const auto n = static_cast<std::size_t>(seconds * clip.sampleRate);
  const double fade = 0.005 * clip.sampleRate;
  double phase = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double edge = std::min({1.0, i / fade, (n - 1 - i) / fade});
    phase += 2.0 * 3.14159265358979 * (300.0 + 1200.0 * i / n) / clip.sampleRate;
    clip.samples.push_back(static_cast<float>(0.7 * edge * std::sin(phase)));
  }
  return clip;
}

// The same clip left in a file and read as it plays, as the sound cache gives the music.
AudioClip Streamed(const AudioClip& whole, const fs::path& file) {
  std::vector<std::int16_t> pcm(whole.frames());
  whole.Read(0, pcm.size(), pcm.data());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(pcm.data()),
                                              static_cast<std::streamsize>(pcm.size() * 2));
  AudioClip clip;
  clip.name = whole.name + "_streamed";
  clip.sampleRate = whole.sampleRate;
  clip.stream = tether::ClipStream::Open(file, 0, pcm.size());
  return clip;
}

// Largest difference between `length` frames of the recording from `a` and from `b`.
double Difference(const Recording& rec, std::size_t a, std::size_t b, std::size_t length) {
  double worst = 0.0;
  for (std::size_t i = 0; i < length && a + i < rec.left.size() && b + i < rec.left.size(); ++i) {
    worst = std::max(worst, static_cast<double>(std::fabs(rec.left[a + i] - rec.left[b + i])));
  }
  return worst;
}

bool Near(double value, double expected, double tolerance) { return std::fabs(value - expected) <= tolerance * expected; }

std::string Fmt(const char* format, double a, double b = 0.0) {
  char text[160];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("tether_openal_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path wav = dir / "out.wav";
  const fs::path conf = dir / "alsoft.conf";
  // OpenAL Soft reads its configuration once, on first use: set it before any device opens.
  std::ofstream(conf) << "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=44100\n"
                      << "[wave]\nfile=" << wav.string() << "\n";
  ::setenv("ALSOFT_CONF", conf.c_str(), 1);

  tether::SoundBank bank(TETHER_TEST_ASSETS);
  const AudioClip* coin = bank.Get("coin");
  const AudioClip tone = Tone(1000.0, 0.1);

  // 1. The coin at pitch 1 is clearly audible and as long as its clip.
  Recording rec = Session(wav, [&](AudioDevice& d, const std::function<void()>& drain) {
    d.Play(*coin, 1.0f, 1.0f, false);
    drain();
  });
  std::vector<Burst> bursts = FindBursts(rec);
  Check(rec.sampleRate > 0 && rec.channels >= 1, Fmt("wave output read: %.0f Hz, %.0f channels", rec.sampleRate, rec.channels));
  Check(bursts.size() == 1, Fmt("coin: one burst of sound (found %.0f)", static_cast<double>(bursts.size())));
  if (!bursts.empty()) {
    const double rms = std::max(Rms(rec.left, bursts[0]), Rms(rec.right, bursts[0]));
    Check(rms > 0.03, Fmt("coin: audible, rms %.3f > 0.03", rms));
    // The quiet end of its ring falls under the burst threshold, so a little less than the clip.
    const double heard = bursts[0].Seconds(rec.sampleRate);
    Check(heard > 0.5 * coin->Length() && heard < 1.1 * coin->Length(),
          Fmt("coin: lasts %.3f s, clip %.3f s", heard, coin->Length()));
  }

  // 2. A short tone at pitch 1; heard from the right, the left and far off; started while
  //    paused; and looped until stopped.
  bool heldWhilePaused = false;
  rec = Session(wav, [&](AudioDevice& d, const std::function<void()>& drain) {
    d.Play(tone, 1.0f, 1.0f, false);
    drain();
    d.SetListener(2.0f, 1.0f);
    d.PlayAt(tone, 10.0f, 1.0f, 1.0f);
    drain();
    d.PlayAt(tone, -6.0f, 1.0f, 1.0f);
    drain();
    d.PlayAt(tone, 80.0f, 1.0f, 1.0f);
    drain();
    d.SetPaused(true);
    const AudioDevice::VoiceId held = d.Play(tone, 1.0f, 1.0f, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    d.Update(0.3f);
    heldWhilePaused = d.IsPlaying(held);
    d.SetPaused(false);
    drain();
    const AudioDevice::VoiceId loop = d.Play(tone, 1.0f, 1.0f, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    d.Stop(loop);
    drain();
  });
  bursts = FindBursts(rec, 0.01f, 0.1);
  Check(bursts.size() == 6, Fmt("six bursts (found %.0f)", static_cast<double>(bursts.size())));
  double normalLength = tone.Length();
  if (bursts.size() == 6) {
    normalLength = bursts[0].Seconds(rec.sampleRate);
    Check(Near(normalLength, tone.Length(), 0.2), Fmt("pitch 1: lasts %.3f s, clip %.3f s", normalLength, tone.Length()));
    const double f = ToneFrequency(rec, bursts[0]);
    Check(Near(f, 1000.0, 0.05), Fmt("pitch 1: %.0f Hz, expected %.0f", f, 1000.0));
    const double rightSide = Rms(rec.right, bursts[1]) / Rms(rec.left, bursts[1]);
    const double leftSide = Rms(rec.left, bursts[2]) / Rms(rec.right, bursts[2]);
    Check(rightSide > 1.3, Fmt("a one-shot 8 units right is louder on the right (%.2f x)", rightSide));
    Check(leftSide > 1.3, Fmt("a one-shot 8 units left is louder on the left (%.2f x)", leftSide));
    const double centre = std::max(Rms(rec.left, bursts[0]), Rms(rec.right, bursts[0]));
    const double offside = std::max(Rms(rec.left, bursts[1]), Rms(rec.right, bursts[1]));
    Check(offside > 0.4 * centre, Fmt("and it is still well heard (%.2f of the centred level)", offside / centre));
    const double far = std::max(Rms(rec.left, bursts[3]), Rms(rec.right, bursts[3]));
    Check(far < 0.6 * offside, Fmt("a one-shot far off screen is quieter (%.2f of one near)", far / offside));
    Check(heldWhilePaused, "a voice started while paused counts as playing");
    Check(Near(bursts[4].Seconds(rec.sampleRate), normalLength, 0.2),
          Fmt("it plays in full once resumed (%.3f s)", bursts[4].Seconds(rec.sampleRate)));
    Check(bursts[5].Seconds(rec.sampleRate) > 0.3 && bursts[5].Seconds(rec.sampleRate) < 0.6,
          Fmt("a loop sounds until stopped (%.3f s for 0.4 s)", bursts[5].Seconds(rec.sampleRate)));
  }

  // 3. The same tone at pitch 0.07 (the music in slow motion): ~14 times longer and lower.
  rec = Session(wav, [&](AudioDevice& d, const std::function<void()>& drain) {
    d.Play(tone, 1.0f, 0.07f, false);
    drain();
  });
  bursts = FindBursts(rec);
  Check(bursts.size() == 1, Fmt("pitch 0.07: one burst (found %.0f)", static_cast<double>(bursts.size())));
  if (!bursts.empty()) {
    const double slowLength = bursts[0].Seconds(rec.sampleRate);
    Check(Near(slowLength / normalLength, 1.0 / 0.07, 0.15),
          Fmt("pitch 0.07: lasts %.2f times as long, expected %.2f", slowLength / normalLength, 1.0 / 0.07));
    const double f = ToneFrequency(rec, bursts[0]);
    Check(Near(f, 70.0, 0.1), Fmt("pitch 0.07: %.1f Hz, expected %.1f", f, 70.0));
  }

  // 4. A streamed clip (many refills long) sounds exactly as the whole clip does: once, looped
  //    (each lap as the first, no seam), at half speed, and paused half-way.
  const AudioClip chirp = Chirp(0.8);
  const AudioClip streamed = Streamed(chirp, dir / "chirp.pcm");
  Check(streamed.stream != nullptr, "a clip streams from its file");
  const std::size_t laps = 2;
  std::uint64_t refillAllocations = 0;
  rec = Session(wav, [&](AudioDevice& d, const std::function<void()>& drain) {
    d.Play(chirp, 1.0f, 1.0f, false);
    drain();
    d.Play(streamed, 1.0f, 1.0f, false);
    drain();
    const AudioDevice::VoiceId loop = d.Play(streamed, 1.0f, 1.0f, true);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(laps * 800 + 400));
    auto last = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < until) {  // the game's frames refill the queue
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
      const auto now = std::chrono::steady_clock::now();
      const std::uint64_t before = tether::test::ThreadAllocations();
      d.Update(std::chrono::duration<float>(now - last).count());
      refillAllocations += tether::test::ThreadAllocations() - before;
      last = now;
    }
    d.Stop(loop);
    drain();
    d.Play(streamed, 1.0f, 0.5f, false);
    drain();
    d.Play(streamed, 1.0f, 1.0f, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    d.Update(0.4f);
    d.SetPaused(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    d.Update(0.3f);
    d.SetPaused(false);
    drain();
  });
  bursts = FindBursts(rec, 0.01f, 0.1);
  Check(bursts.size() == 6, Fmt("streamed: six bursts (found %.0f)", static_cast<double>(bursts.size())));
  if (bursts.size() == 6) {
    const std::size_t n = chirp.frames();
    const double once = Difference(rec, bursts[0].begin, bursts[1].begin, n);
    Check(once < 0.002, Fmt("streamed: the same samples as the whole clip (largest difference %.4f)", once));
    const double looped = bursts[2].Seconds(rec.sampleRate);
    Check(looped > laps * chirp.Length(), Fmt("streamed loop: sounds on for %.2f s, no gap", looped));
    double seam = 0.0;
    // Each lap but its last few milliseconds: there the loop is already into the next lap's
    // start, where the single play was silent.
    for (std::size_t lap = 0; lap < laps; ++lap) {
      seam = std::max(seam, Difference(rec, bursts[0].begin, bursts[2].begin + lap * n, n - 500));
    }
    Check(seam < 0.002, Fmt("streamed loop: every lap is the clip again (largest difference %.4f)", seam));
    Check(refillAllocations == 0, Fmt("streamed: the frames' refills allocate nothing (%.0f allocations)",
                                      static_cast<double>(refillAllocations)));
    const double slow = bursts[3].Seconds(rec.sampleRate) / bursts[0].Seconds(rec.sampleRate);
    Check(Near(slow, 2.0, 0.05), Fmt("streamed at pitch 0.5: %.2f times as long", slow));
    const double split = (bursts[4].Seconds(rec.sampleRate) + bursts[5].Seconds(rec.sampleRate)) /
                         bursts[0].Seconds(rec.sampleRate);
    Check(Near(split, 1.0, 0.05), Fmt("streamed, paused half-way: the two halves make the clip (%.2f of it)", split));
  }

  fs::remove_all(dir);
  std::printf("%s\n", failures == 0 ? "all audio checks passed" : "audio checks FAILED");
  return failures == 0 ? 0 : 1;
}
