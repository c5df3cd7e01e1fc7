#include "app/GameApp.h"
#include "app/OverviewView.h"
#include "app/PathTrace.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "app/AppServices.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/StartupTrace.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/DrawList.h"
#include "platform/render/Screen.h"
#include "platform/render/TextureStore.h"
#include "platform/scene/Assets.h"
#include "platform/scene/DataError.h"
#include "platform/scene/StateDump.h"
#include "platform/system/DurableWriter.h"
#include "platform/system/Platform.h"
#include "platform/system/Preferences.h"

namespace tether {

namespace fs = std::filesystem;

namespace {

// Where earlier versions kept the save file and the preferences.
std::string EarlierDataDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "tetherline").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local/share/tetherline").string();
  return "tetherline-data";
}

// Where the game keeps what it can make again between starts (the painted sprite atlas, the
// rendered sounds, the GPU's linked programs): the user's cache directory. Nothing there is
// needed: a missing or stale file is made afresh. Empty without a home.
fs::path CacheDirectory() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return fs::path(xdg) / "tetherline";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".cache/tetherline";
  return {};
}

bool HoldsProgress(const fs::path& dir) {
  std::error_code ec;
  return fs::exists(dir / "GameData.dat", ec) || fs::exists(dir / Preferences::kFileName, ec);
}

// The data directory: as given; else the platform's per-user directory, unless only the
// directory of an earlier version holds progress (it is used as it is, nothing is moved).
std::string DataDirectory(const CommandLine& options) {
  if (options.dataDir) return *options.dataDir;
  const std::string earlier = EarlierDataDirectory();
  const std::string current = PlatformDataDirectory("tetherline");
  if (current.empty()) return earlier;
  if (!HoldsProgress(current) && HoldsProgress(earlier)) return earlier;
  return current;
}

// The window of the last windowed run, as the preferences keep it.
constexpr const char* kWindowKeys[] = {"windowX", "windowY", "windowWidth", "windowHeight", "windowFullscreen"};

void RestoreWindow(const Preferences& prefs, const CommandLine& options, PlatformOptions& po) {
  if (options.windowSize) {
    po.width = options.windowSize->first;
    po.height = options.windowSize->second;
  } else if (prefs.HasKey("windowWidth") && prefs.HasKey("windowHeight")) {
    const int w = prefs.GetInt("windowWidth"), h = prefs.GetInt("windowHeight");
    if (w >= 64 && h >= 64 && w <= 16384 && h <= 16384) {
      po.width = w;
      po.height = h;
      if (prefs.HasKey("windowX") && prefs.HasKey("windowY")) {
        po.x = prefs.GetInt("windowX");
        po.y = prefs.GetInt("windowY");
      }
    }
  }
  po.fullscreen = options.fullscreen || prefs.GetInt("windowFullscreen") == 1;
}

void RememberWindow(Preferences& prefs, const WindowState& w) {
  if (w.width <= 0 || w.height <= 0) return;  // started fullscreen: no windowed size known
  const std::optional<int> values[] = {w.x, w.y, w.width, w.height, w.fullscreen ? 1 : 0};
  for (std::size_t i = 0; i < std::size(values); ++i) {
    if (!values[i]) continue;  // a place never known is left as it was
    if (!prefs.HasKey(kWindowKeys[i]) || prefs.GetInt(kWindowKeys[i]) != *values[i])
      prefs.SetInt(kWindowKeys[i], *values[i]);
  }
}

void RecordPending(InputRecorder& recorder, long long frame, const Input& input, Vec2 screen) {
  for (const Input::Event& e : input.pending()) {
    switch (e.kind) {
      case Input::Kind::Pointer:
        recorder.Record(frame, e.pressed ? "down " + InputRecorder::FormatPosition(e.position, screen) : "up");
        break;
      case Input::Kind::Key:
        recorder.Record(frame, "key " + e.name + (e.pressed ? " down" : " up"));
        break;
      case Input::Kind::Button:
        recorder.Record(frame, "button " + e.name + (e.pressed ? " down" : " up"));
        break;
      case Input::Kind::Axis:
        recorder.Record(frame, "axis " + e.name + " " + std::to_string(e.value));
        break;
      case Input::Kind::Move:
        break;  // the script format has no pointer moves
    }
  }
}

int Run(const CommandLine& options, const char* argv0) {
  StartupTrace::Mark("main");
  const fs::path assetsRoot = options.assets ? fs::path(*options.assets) : Assets::Locate(argv0);
  auto assets = std::make_shared<Assets>(assetsRoot);
  StartupTrace::Mark("assets opened (project.json)");
  const std::string dataDir = DataDirectory(options);
  std::error_code ec;
  fs::create_directories(dataDir, ec);

  std::optional<OverviewView> overview;
  if (options.overview) {
    try {
      overview.emplace(PathTrace::Load(*options.overview), options.overviewFrom);
    } catch (const std::runtime_error& e) {
      throw DataError({*options.overview, "", "", ""}, e.what());
    }
  }
  // The overview's window is as wide as a level: no bars at its sides.
  if (overview) Screen::SetAspectLimits(0.01f, 1000.0f);
  else Screen::SetAspectLimits(assets->project().minAspect, assets->project().maxAspect);
  PathTrace trace;

  // A played game reads every sound from the cache on workers while the window opens and the
  // level loads, so that no frame waits for one; what the cache lacks (the first start of a new
  // build) is rendered by them once the first frame is shown, not beside the window's opening.
  // Nor does the first frame wait for the workers: a sound asked for before its clip is ready
  // starts when it is (the level music, a moment after the first frame of a start straight into
  // a level, when it has to be rendered). Fixed-frame runs (headless, scripted, pictured) take a
  // sound when it is first played, so that they replay exactly whatever the machine's speed.
  const fs::path cache = CacheDirectory();
  const bool fixedFrames = options.headless || options.input || options.dtGiven || options.screenshot;
  auto sounds = std::make_unique<SoundBank>(assetsRoot, cache.empty() ? cache : cache / "sounds");
  if (!fixedFrames) {
    sounds->HoldRendering(true);
    sounds->RenderInBackground();
  }
  StartupTrace::Mark("sound workers started");

  // The sprite atlas is painted (or found in the cache, painted by this build at an earlier
  // start) while the window and its GL context open (the same pixels whichever thread paints
  // them): neither waits for the other.
  TextureStore::SetSharedArtCache(cache.empty() ? cache : cache / "sprites.atlas");
  std::thread art([] {
    TextureStore::Shared();
    StartupTrace::Mark("sprite atlas ready");
  });
  struct JoinArt {
    std::thread& t;
    ~JoinArt() {
      if (t.joinable()) t.join();
    }
  } joinArt{art};
  PlatformOptions po;
  po.fullscreen = options.fullscreen;
  po.headlessFrameSeconds = options.dt;
  po.safeArea = options.safeArea;
  po.cacheDir = cache;
  std::unique_ptr<Platform> platform;
  if (options.headless) {
    po.width = options.windowSize ? options.windowSize->first : 1920;
    po.height = options.windowSize ? options.windowSize->second : 1080;
    platform = CreateHeadlessPlatform(po);
  } else {
    RestoreWindow(Preferences(dataDir), options, po);
    std::string error;
    platform = CreateSdlPlatform(po, error);
    if (!platform) {
      std::fprintf(stderr, "tetherline: cannot open a window: %s (try --headless)\n", error.c_str());
      return 1;
    }
  }

  std::optional<InputScript> script;
  if (options.input) {
    try {
      script = InputScript::Load(*options.input);
    } catch (const std::runtime_error& e) {
      throw DataError({*options.input, "", "", ""}, e.what());
    }
  }
  std::optional<InputRecorder> recorder;
  if (options.record) recorder.emplace(*options.record);

  art.join();
  StartupTrace::Mark("atlas joined");
  // The world and its first scene are made while the window readies the first frame's drawing
  // (a window makes them on a worker meanwhile: nothing of theirs draws before that frame).
  std::optional<World> madeWorld;
  std::optional<AppServices> madeApp;
  platform->PrepareFirstFrame(TextureStore::Shared(), [&] {
    madeWorld.emplace(WorldSetup{assets, dataDir, options.seed});
    StartupTrace::Mark("world made");
    madeWorld->services().sounds = std::move(sounds);
    madeApp.emplace(*madeWorld, *platform, options);
    StartupTrace::Mark("services made (audio device)");
    madeWorld->LoadSceneNow(options.scene.value_or(madeApp->StartScene()));
    StartupTrace::Mark("first scene loaded");
  });
  World& world = *madeWorld;
  AppServices& app = *madeApp;

  bool quit = false;
  InputScript::Handlers handlers;
  handlers.findButton = [&](const std::string& name, Vec2& at) { return app.FindButton(name, at); };
  handlers.adReport = [&](const std::string& result) { app.ReportAd(result); };
  handlers.quit = [&] { quit = true; };

  // Scripted, timed or pictured runs simulate fixed frames even in a window, so that they
  // replay exactly as headless; the window still paces itself in real time.
  int screenshots = 0;
  bool f12Before = false;
  for (long long frame = 0; !quit && (!options.frames || frame < *options.frames); ++frame) {
    Input& input = world.input();
    if (!platform->PumpEvents(input)) break;
    if (script) script->Apply(frame, input, platform->ScreenSize(), handlers);
    // A demonstration's pilot is not the player: its presses stay out of the recording, the
    // player's taps that end it go in.
    const bool demonstrating = app.DemonstrationRunning();
    if (recorder && demonstrating) RecordPending(*recorder, frame, input, platform->ScreenSize());
    app.BeforeFrame(frame);
    if (overview) overview->Apply(world);
    if (recorder && !demonstrating) RecordPending(*recorder, frame, input, platform->ScreenSize());
    const double seconds = platform->WaitForNextFrame();
    // A video in progress pauses with the app, as it would on a phone.
    app.BetweenFrames(platform->IsForeground() ? (fixedFrames ? options.dt : seconds) : 0.0);
    // In the background, or under a rewarded video, the game clock stands still; nothing is
    // simulated or heard.
    // A lost focus is the game's to hear first: a level pauses itself and shows its panel.
    world.SetApplicationFocus(platform->IsForeground());
    const bool foreground = platform->IsForeground() && !app.CoversGame();
    if (AudioDevice* audio = world.services().audio.get()) audio->SetPaused(!foreground);
    // F12: a picture of this frame into the data directory, for players and for tests that
    // walk the game through its window; the platform keeps it as the frame is shown.
    const bool f12 = input.GetKey("F12");  // held: the frame's down flags are gone after it
    const bool shotAsked = options.screenshot && frame == options.screenshotFrame;
    if ((f12 && !f12Before) || shotAsked) platform->KeepNextPicture();
    StartupTrace::MarkFirstFrame("first frame begins");
    world.RunFrame(foreground ? (fixedFrames ? options.dt : seconds) : 0.0);
    StartupTrace::FirstFrameShown();
    if (frame == 0) world.services().Sounds().HoldRendering(false);
    if (options.trace) trace.Record(world);
    if (f12 && !f12Before) {
      const fs::path shot = fs::path(dataDir) / "screenshots" / ("shot-" + std::to_string(++screenshots) + ".png");
      fs::create_directories(shot.parent_path(), ec);
      if (platform->SaveScreenshot(shot)) Log::Info("screenshot " + shot.string());
    }
    f12Before = f12;
    if (shotAsked) {
      if (!platform->SaveScreenshot(*options.screenshot)) Log::Warning("screenshots need a window; none written");
    }
    if (app.QuitRequested()) break;
  }

  if (options.trace && !trace.Save(*options.trace)) Log::Error("cannot write the trace " + *options.trace);
  if (recorder && !recorder->Save()) Log::Error("cannot write the input recording " + *options.record);
  // Saves handed to the writer thread are on disk, and their failures logged, before the dump.
  DurableWriter::Shared().Flush();
  if (options.dump) {
    std::ofstream out(*options.dump, std::ios::binary | std::ios::trunc);
    out << DumpWorld(world, app.Preferences()).dump(2) << "\n";
    if (!out) {
      std::fprintf(stderr, "tetherline: cannot write the dump %s\n", options.dump->c_str());
      return 1;
    }
  }
  // After the dump, so that a windowed run's state reads as a headless one's.
  if (const auto window = platform->Window(); window && world.services().prefs) {
    RememberWindow(*world.services().prefs, *window);
  }
  DurableWriter::Shared().Shutdown();
  return 0;
}

}  // namespace

int RunGame(const CommandLine& options, const char* argv0) {
  try {
    return Run(options, argv0);
  } catch (const DataError& e) {
    std::fprintf(stderr, "tetherline: bad data file: %s\n", e.what());
    return 3;
  }
}

}  // namespace tether
