#include "app/GameApp.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/scene/Assets.h"
#include "platform/audio/AudioDevice.h"
#include "platform/scene/DataError.h"
#include "platform/render/DrawList.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/core/Log.h"
#include "platform/system/Platform.h"
#include "platform/core/Services.h"
#include "platform/scene/StateDump.h"
#include "platform/core/World.h"
#include "app/AppServices.h"

namespace tether {

namespace fs = std::filesystem;

namespace {

// The data directory: as given, or the user's per-app directory.
std::string DataDirectory(const CommandLine& options) {
  if (options.dataDir) return *options.dataDir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "tetherline").string();
  if (const char* home = std::getenv("HOME"); home && *home) return (fs::path(home) / ".local/share/tetherline").string();
  return "tetherline-data";
}

void RecordPending(InputRecorder& recorder, long long frame, const Input& input, Vec2 screen) {
  for (const Input::Event& e : input.pending()) {
    switch (e.kind) {
      case Input::Kind::Pointer:
        recorder.Record(frame, e.pressed ? "down " + InputRecorder::FormatPosition(e.position, screen) : "up");
        break;
      case Input::Kind::Key: recorder.Record(frame, "key " + e.name + (e.pressed ? " down" : " up")); break;
      case Input::Kind::Button: recorder.Record(frame, "button " + e.name + (e.pressed ? " down" : " up")); break;
      case Input::Kind::Axis: recorder.Record(frame, "axis " + e.name + " " + std::to_string(e.value)); break;
      case Input::Kind::Move: break;  // the script format has no pointer moves
    }
  }
}

int Run(const CommandLine& options, const char* argv0) {
  const fs::path assetsRoot = options.assets ? fs::path(*options.assets) : Assets::Locate(argv0);
  auto assets = std::make_shared<Assets>(assetsRoot);
  const std::string dataDir = DataDirectory(options);
  std::error_code ec;
  fs::create_directories(dataDir, ec);

  PlatformOptions po;
  po.fullscreen = options.fullscreen;
  po.headlessFrameSeconds = options.dt;
  std::unique_ptr<Platform> platform;
  if (options.headless) {
    platform = CreateHeadlessPlatform(po);
  } else {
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

  World world(WorldSetup{assets, dataDir, options.seed});
  AppServices app(world, *platform, options);
  world.LoadSceneNow(options.scene.value_or(app.StartScene()));

  bool quit = false;
  InputScript::Handlers handlers;
  handlers.findButton = [&](const std::string& name, Vec2& at) { return app.FindButton(name, at); };
  handlers.adReport = [&](const std::string& result) { app.ReportAd(result); };
  handlers.quit = [&] { quit = true; };

  // Scripted, timed or pictured runs simulate fixed frames even in a window, so that they
  // replay exactly as headless; the window still paces itself in real time.
  const bool fixedFrames = options.headless || options.input || options.dtGiven || options.screenshot;
  int screenshots = 0;
  bool f12Before = false;
  for (long long frame = 0; !quit && (!options.frames || frame < *options.frames); ++frame) {
    Input& input = world.input();
    if (!platform->PumpEvents(input)) break;
    if (script) script->Apply(frame, input, platform->ScreenSize(), handlers);
    app.BeforeFrame(frame);
    if (recorder) RecordPending(*recorder, frame, input, platform->ScreenSize());
    const double seconds = platform->WaitForNextFrame();
    // In the background the game clock stands still; nothing is simulated or heard.
    const bool foreground = platform->IsForeground();
    if (AudioDevice* audio = world.services().audio.get()) audio->SetPaused(!foreground);
    world.RunFrame(foreground ? (fixedFrames ? options.dt : seconds) : 0.0);
    // F12: a picture of this frame into the data directory, for players and for tests that
    // walk the game through its window.
    const bool f12 = input.GetKey("F12");  // held: the frame's down flags are gone by now
    if (f12 && !f12Before) {
      const fs::path shot = fs::path(dataDir) / "screenshots" / ("shot-" + std::to_string(++screenshots) + ".png");
      fs::create_directories(shot.parent_path(), ec);
      if (platform->SaveScreenshot(shot)) Log::Info("screenshot " + shot.string());
    }
    f12Before = f12;
    if (options.screenshot && frame == options.screenshotFrame) {
      if (!platform->SaveScreenshot(*options.screenshot)) Log::Warning("screenshots need a window; none written");
    }
    if (app.QuitRequested()) break;
  }

  if (recorder && !recorder->Save()) Log::Error("cannot write the input recording " + *options.record);
  if (options.dump) {
    std::ofstream out(*options.dump, std::ios::binary | std::ios::trunc);
    out << DumpWorld(world, app.Preferences()).dump(2) << "\n";
    if (!out) {
      std::fprintf(stderr, "tetherline: cannot write the dump %s\n", options.dump->c_str());
      return 1;
    }
  }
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
