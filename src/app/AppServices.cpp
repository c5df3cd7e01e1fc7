#include "app/AppServices.h"

#include <optional>

#include "app/Autopilot.h"
#include "platform/ads/LocalVideoAdService.h"
#include "platform/ads/ScriptedAdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/render/DrawList.h"
#include "platform/ui/EventSystem.h"
#include "platform/render/FrameRenderer.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/input/Haptics.h"
#include "platform/system/AppHost.h"
#include "platform/system/Demonstration.h"
#include "platform/input/Input.h"
#include "platform/system/Platform.h"
#include "platform/system/Preferences.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Services.h"
#include "platform/scene/Assets.h"
#include "platform/render/TextureStore.h"
#include "platform/ui/UiRenderer.h"
#include "platform/core/World.h"
#include "ui/PlayerSettings.h"

namespace tether {

struct AppServices::Impl {
  World& world;
  Platform& platform;
  CommandLine options;
  DrawList list;
  FrameRenderer frames{TextureStore::Shared()};
  UiRenderer ui;
  std::optional<Autopilot> autopilot;
  std::optional<Autopilot> demoPilot;  // plays while the game runs a demonstration

  Autopilot::ButtonLocator Locator() {
    return [this](GameObject& o, Vec2& at) {
      Button* b = o.GetComponent<Button>();
      if (!b || !o.activeInHierarchy()) return false;
      at = ScreenCenter(*b, platform.ScreenSize());
      return true;
    };
  }
  /// While a demonstration runs the player's presses never reach the game; the first ends it.
  /// True while the demonstration's pilot has the controls.
  bool RunDemonstration(Vec2 screen);
  /// The window went fullscreen or back by itself (F11): the setting follows, written at once.
  /// `starting`: the window as it opened, fullscreen where the command line asked for it
  /// (--fullscreen), so that the settings the menu applies on its first frame keep it.
  void FollowFullscreen(bool starting = false);
};

void AppServices::Impl::FollowFullscreen(bool starting) {
  AppHost& host = AppHost::Of(world);
  const auto window = platform.Window();
  if (!window) return;
  // At start only a window opened fullscreen is written: a windowed run's preferences stay as
  // a headless run's until it changes something.
  if (starting ? !window->fullscreen : window->fullscreen == host.fullscreen) {
    host.fullscreen = window->fullscreen;
    return;
  }
  host.fullscreen = window->fullscreen;
  // Handed to the preferences' writer now, not at exit, so that a crash does not lose it.
  tether::Preferences& prefs = world.services().Prefs();
  const int on = window->fullscreen ? 1 : 0;
  if (!prefs.HasKey(PlayerSettings::kFullscreen) || prefs.GetInt(PlayerSettings::kFullscreen) != on)
    prefs.SetInt(PlayerSettings::kFullscreen, on);
}

bool AppServices::Impl::RunDemonstration(Vec2 screen) {
  Demonstration& demo = Demonstration::Of(world);
  Input& input = world.input();
  if (!demo.active) {
    if (demoPilot) {
      input.QueuePointer(false, input.mousePosition());  // the pilot may have been holding
      demoPilot.reset();
    }
    return false;
  }
  for (const Input::Event& e : input.TakePending()) {
    if (e.pressed && e.kind != Input::Kind::Move && e.kind != Input::Kind::Axis) demo.interrupted = true;
  }
  if (!demoPilot) demoPilot.emplace(world, Locator(), false);
  if (!demo.interrupted) demoPilot->Think(input, screen);
  return true;
}

AppServices::AppServices(World& world, Platform& platform, const CommandLine& options)
    : impl_(std::make_unique<Impl>(Impl{world, platform, options, {}, {}, {}, {}})) {
  // Every service the world needs, before the first frame. What the scenes play goes to the
  // platform's audio output (a silent device headless, or where no device opens).
  Services& s = world.services();
  // The first scene loads before the first frame: its texts' glyphs are made at this screen's sizes.
  Canvas::SetScreenSize(platform.ScreenSize());
  if (!s.prefs) s.prefs = std::make_unique<tether::Preferences>(world.dataDir());
  if (!s.sounds) s.sounds = std::make_unique<SoundBank>(world.assets().root());
  if (!s.audio) s.audio = platform.CreateAudioDevice();
  if (!s.audio) {
    Log::Info("no audio device could be opened; the game goes on without sound");
    s.audio = CreateNullAudioDevice();
  }
  if (!s.haptics) s.haptics = platform.CreateHaptics();
  AppHost& host = AppHost::Of(world);
  host.openUrl = [&platform](const std::string& url) { return platform.OpenUrl(url); };
  if (platform.CanSetFullscreen()) host.setFullscreen = [&platform](bool on) { platform.SetFullscreen(on); };
  impl_->FollowFullscreen(true);
  // Headless runs end their videos by script; a window plays the local stand-in.
  auto& ads = world.services().ads;
  if (options.headless) {
    ads = std::make_unique<ScriptedAdService>();
  } else {
    ads = std::make_unique<LocalVideoAdService>(world, AdSettings::FromProject(world.assets()));
  }
  // Headless or windowed, each frame builds the same draw list; only a window shows it.
  world.onRender = [impl = impl_.get()] {
    const Vec2 screen = impl->platform.ScreenSize();
    impl->frames.Build(impl->world, impl->list, screen);
    impl->ui.Build(impl->world, impl->list, TextureStore::Shared(), screen);
    impl->list.Finish();
    impl->platform.Present(impl->list, TextureStore::Shared());
  };
  // The UI sees the pointer and the menu controls before game code does.
  world.afterInput = [w = &world] { EventSystem::Route(*w); };
  if (options.autopilot) {
    impl_->autopilot.emplace(world, impl_->Locator(), !options.input);
    if (options.autopilotSkill) {
      impl_->autopilot->SetSkill(*options.autopilotSkill, options.autopilotSeed.value_or(options.seed), options.dt);
    }
  }
  // The game may ask for a level to be shown played by itself; this pilot (at full skill) plays it.
  Demonstration::Of(world).available = true;
}

AppServices::~AppServices() {
  impl_->world.onRender = nullptr;
  impl_->world.afterInput = nullptr;
}

// A run starts in the main menu, scene 0.
std::string AppServices::StartScene() const { return "0"; }

void AppServices::BeforeFrame(long long) {
  impl_->FollowFullscreen();
  const Vec2 screen = impl_->platform.ScreenSize();
  Canvas::SetScreenSize(screen);
  if (impl_->RunDemonstration(screen)) return;
  if (impl_->autopilot) impl_->autopilot->Think(impl_->world.input(), screen);
}

bool AppServices::DemonstrationRunning() const { return Demonstration::Running(impl_->world); }

bool AppServices::FindButton(const std::string& name, Vec2& at) {
  Button* b = FindButtonByName(impl_->world, name);
  if (!b) return false;
  at = ScreenCenter(*b, impl_->platform.ScreenSize());
  return true;
}

void AppServices::ReportAd(const std::string& result) {
  ShowResult r = ShowResult::Failed;
  if (result == "finished") r = ShowResult::Finished;
  if (result == "skipped") r = ShowResult::Skipped;
  if (!AdService::Of(impl_->world).EndShowing(r)) Log::Warning("no rewarded video is pending (" + result + ")");
}

bool AppServices::CoversGame() const { return AdService::Of(impl_->world).IsShowing(); }

void AppServices::BetweenFrames(double realSeconds) {
  AdService& ads = AdService::Of(impl_->world);
  ads.Advance(realSeconds);
  ads.DeliverReports();
}

bool AppServices::QuitRequested() const { return AppHost::Of(impl_->world).quitRequested; }

std::map<std::string, int> AppServices::Preferences() const {
  const auto& prefs = impl_->world.services().prefs;
  return prefs ? prefs->All() : std::map<std::string, int>{};
}

}  // namespace tether
