// Plays scenes through the whole chain the game uses (scene data → AudioSource → the world's
// OpenAL device → OpenAL Soft's "wave" output, a WAV file instead of a sound card) and checks
// what came out: a coin that plays on awake is audible and as long as its clip; a click at pitch
// 0.07 lasts about 14 times as long and swings as much slower; a looping hum slowed with
// SetPitch while it plays drops at once; and unloading the scene silences the loop.
// Exit status 0 when every check holds. Runs in real time, a few seconds.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/scene/Assets.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Services.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/World.h"
#include "WaveRecording.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace tether;
using namespace tether::audiotest;

namespace {

int failures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s  %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++failures;
}

std::string Fmt(const char* format, double a, double b = 0.0) {
  char text[200];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

bool Near(double value, double expected, double tolerance) { return std::fabs(value - expected) <= tolerance * expected; }

// A scratch asset folder: a project, two of the game's own sounds and a steady test hum.
struct ScratchProject {
  fs::path root;
  fs::path wav;

  explicit ScratchProject(const fs::path& dir) : root(dir / "assets"), wav(dir / "out.wav") {
    fs::create_directories(root / "sounds");
    fs::create_directories(root / "scenes");
    std::ofstream(root / "project.json") << json{{"layers", {"Default"}}, {"tags", {"Untagged"}},
                                                 {"scenes", {"speaker", "empty"}}}.dump(2);
    for (const char* name : {"coin", "click"}) {
      fs::copy_file(fs::path(TETHER_TEST_ASSETS) / "sounds" / (std::string(name) + ".json"),
                    root / "sounds" / (std::string(name) + ".json"));
    }
    // 440 whole cycles in the looped second, so the loop has no seam and a single frequency.
    std::ofstream(root / "sounds" / "hum.json")
        << R"({"loop": true, "peak": 0.6, "layers": [{"wave": "sine", "freq": 440, "duration": 1.05,
              "envelope": {"attack": 0.001, "release": 0.001}}]})";
    std::ofstream(root / "scenes" / "empty.json") << json{{"objects", json::array()}}.dump();
  }

  // The scene "speaker": one object holding an AudioSource with these fields.
  void WriteSpeaker(const json& fields) const {
    json source = fields;
    source["type"] = "AudioSource";
    json scene = {{"objects", {{{"name", "Speaker"}, {"position", {0, 0}}, {"components", {source}}}}}};
    std::ofstream(root / "scenes" / "speaker.json") << scene.dump(2);
  }
};

struct SceneRun {
  Recording rec;
  bool playingAfterLoad = false;  // playOnAwake started it during the load
  double heardFor = 0.0;          // seconds of frames until the source stopped playing
  double clipLength = 0.0;        // seconds, at pitch 1
};

// Loads the speaker scene into a world that plays through OpenAL and runs real-time frames until
// the source falls silent or `seconds` have passed, calling `eachFrame` with the time so far.
// Then lets the output drain, closes the device (which finishes the file) and reads the file.
SceneRun PlayScene(const ScratchProject& project, double seconds,
                   const std::function<void(World&, AudioSource&, double)>& eachFrame = {}) {
  SceneRun run;
  {
    World world(WorldSetup{std::make_shared<Assets>(project.root), "", 1});
    world.services().audio = CreateOpenAlAudioDevice();
    if (!world.services().audio) {
      Check(false, "OpenAL opens the wave output device");
      return run;
    }
    EquipHeadlessServices(world);  // the rest: preferences, the sound bank
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // silence before the sound
    world.LoadSceneNow("speaker");
    GameObject* speaker = world.Find("Speaker");
    AudioSource* source = speaker ? speaker->GetComponent<AudioSource>() : nullptr;
    if (!source) {
      Check(false, "the scene holds the speaker's AudioSource");
      return run;
    }
    run.playingAfterLoad = source->isPlaying();
    run.clipLength = world.services().sounds->Get(source->clip.name)->Length();
    std::weak_ptr<Object> alive = source->weak_from_this();
    auto last = std::chrono::steady_clock::now();
    double t = 0.0;
    while (t < seconds) {
      std::this_thread::sleep_for(std::chrono::microseconds(16667));
      const auto now = std::chrono::steady_clock::now();
      const double dt = std::chrono::duration<double>(now - last).count();
      last = now;
      world.RunFrame(dt);
      t += dt;
      const bool live = !alive.expired() && !source->IsDestroyed();
      if (live && eachFrame) eachFrame(world, *source, t);
      if (live && !source->isPlaying() && run.heardFor == 0.0) {
        run.heardFor = t;
        if (!eachFrame) break;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let the mixer write the tail
  }
  run.rec = ReadWav(project.wav);
  return run;
}

double Loudness(const Recording& rec, Burst b) { return std::max(Rms(rec.left, b), Rms(rec.right, b)); }

// The middle 80% of a burst, so that its fade-in and tail do not count.
double MiddleCrossingRate(const Recording& rec, Burst b) {
  const std::size_t trim = (b.end - b.begin) / 10;
  return CrossingRate(rec, b.begin + trim, b.end - trim);
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("tether_scene_audio_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const ScratchProject project(dir);
  // OpenAL Soft reads its configuration once, on first use: set it before any device opens.
  const fs::path conf = dir / "alsoft.conf";
  std::ofstream(conf) << "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=44100\n"
                      << "[wave]\nfile=" << project.wav.string() << "\n";
  ::setenv("ALSOFT_CONF", conf.c_str(), 1);

  // 1. A coin that plays on awake is heard once, clearly, for about its clip's length.
  project.WriteSpeaker({{"clip", "coin"}, {"playOnAwake", true}});
  SceneRun coin = PlayScene(project, 3.0);
  std::vector<Burst> bursts = FindBursts(coin.rec);
  Check(coin.rec.sampleRate > 0, Fmt("wave output read: %.0f Hz, %.0f channels", coin.rec.sampleRate, coin.rec.channels));
  Check(coin.playingAfterLoad, "coin: playOnAwake starts it with the scene");
  Check(coin.heardFor > 0.8 * coin.clipLength && coin.heardFor < coin.clipLength + 0.3,
        Fmt("coin: isPlaying for %.3f s of frames, clip %.3f s", coin.heardFor, coin.clipLength));
  Check(bursts.size() == 1, Fmt("coin: one burst of sound (found %.0f)", static_cast<double>(bursts.size())));
  if (bursts.size() == 1) {
    const double rms = Loudness(coin.rec, bursts[0]);
    Check(rms > 0.03, Fmt("coin: audible, rms %.3f > 0.03", rms));
    const double heard = bursts[0].Seconds(coin.rec.sampleRate);
    Check(heard > 0.5 * coin.clipLength && heard < 1.1 * coin.clipLength,
          Fmt("coin: sounds %.3f s, clip %.3f s", heard, coin.clipLength));
  }

  // 2. A short click at pitch 1 and at 0.07 (the slow motion): longer and lower by 1 / 0.07.
  project.WriteSpeaker({{"clip", "click"}, {"playOnAwake", true}});
  SceneRun normal = PlayScene(project, 2.0);
  project.WriteSpeaker({{"clip", "click"}, {"playOnAwake", true}, {"pitch", 0.07}});
  SceneRun slow = PlayScene(project, 4.0);
  const std::vector<Burst> normalBursts = FindBursts(normal.rec);
  const std::vector<Burst> slowBursts = FindBursts(slow.rec);
  Check(normalBursts.size() == 1 && slowBursts.size() == 1,
        Fmt("click: one burst at each pitch (found %.0f and %.0f)", static_cast<double>(normalBursts.size()),
            static_cast<double>(slowBursts.size())));
  if (normalBursts.size() == 1 && slowBursts.size() == 1) {
    const double stretch = slowBursts[0].Seconds(slow.rec.sampleRate) / normalBursts[0].Seconds(normal.rec.sampleRate);
    Check(Near(stretch, 1.0 / 0.07, 0.25), Fmt("click: pitch 0.07 sounds %.2f times as long, expected %.2f", stretch, 1.0 / 0.07));
    const double fNormal = MiddleCrossingRate(normal.rec, normalBursts[0]);
    const double fSlow = MiddleCrossingRate(slow.rec, slowBursts[0]);
    Check(fNormal > 300.0, Fmt("click: a bright tick at pitch 1 (%.0f Hz)", fNormal));
    Check(Near(fSlow / fNormal, 0.07, 0.25), Fmt("click: pitch 0.07 swings %.3f times as fast, expected %.3f", fSlow / fNormal, 0.07));
    Check(Loudness(slow.rec, slowBursts[0]) > 0.5 * Loudness(normal.rec, normalBursts[0]),
          "click: slowed, it is as loud as before");
  }
  Check(slow.heardFor > 0.8 * slow.clipLength / 0.07,
        Fmt("click: at pitch 0.07 isPlaying lasts %.2f s (clip %.3f s at pitch 1)", slow.heardFor, slow.clipLength));

  // 3. A looping hum: SetPitch(0.07) while it plays slows the live voice; unloading the scene
  //    (the source destroyed) stops the loop.
  project.WriteSpeaker({{"clip", "hum"}, {"playOnAwake", true}, {"loop", true}});
  bool slowed = false, unloaded = false;
  SceneRun hum = PlayScene(project, 2.0, [&](World& world, AudioSource& source, double t) {
    if (t >= 0.5 && !slowed) {
      source.SetPitch(0.07f);
      slowed = true;
    }
    if (t >= 1.5 && !unloaded) {
      world.LoadScene("empty");
      unloaded = true;
    }
  });
  bursts = FindBursts(hum.rec);
  Check(bursts.size() == 1, Fmt("hum: one burst (found %.0f)", static_cast<double>(bursts.size())));
  if (bursts.size() == 1) {
    const Burst b = bursts[0];
    const auto at = [&](double s) { return b.begin + static_cast<std::size_t>(s * hum.rec.sampleRate); };
    const double before = CrossingRate(hum.rec, at(0.05), at(0.4));
    const double after = CrossingRate(hum.rec, at(0.8), at(1.4));
    Check(Near(before, 440.0, 0.05), Fmt("hum: %.1f Hz before SetPitch, expected %.1f", before, 440.0));
    Check(Near(after, 440.0 * 0.07, 0.15), Fmt("hum: %.1f Hz after SetPitch(0.07), expected %.1f", after, 440.0 * 0.07));
    const double length = b.Seconds(hum.rec.sampleRate);
    Check(length > 1.35 && length < 1.75, Fmt("hum: the loop ends with its scene (%.2f s for 1.5 s)", length));
  }

  fs::remove_all(dir);
  std::printf("%s\n", failures == 0 ? "all scene audio checks passed" : "scene audio checks FAILED");
  return failures == 0 ? 0 : 1;
}
