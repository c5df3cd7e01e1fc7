// Touch and gamepad through the real SDL backend in a real window (Xvfb under the tests):
// finger events pushed into SDL's queue and a virtual game controller attached with
// SDL_JoystickAttachVirtual drive the shipped scenes frame by frame, as the game's loop does.
//   touch:   a finger hooks, a second finger during the swing leaves it held, the first
//            finger's lift lets go, and a tap on the pause button pauses without hooking;
//   gamepad: plugged in while running, A brings up the focus in the menu, opens the level
//            select (B goes back), the d-pad walks to level 2 and A opens it; A hooks, Start
//            pauses with the focus on Resume, B resumes, the d-pad walks the pause panel to
//            Home and A goes back to the menu; the d-pad reaches the settings' volume sliders
//            and left moves them, stored at once; unplugged and plugged in again.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/AppServices.h"
#include "app/CommandLine.h"
#include "grapple/grapplinggun.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"
#include "platform/scene/Assets.h"
#include "platform/system/Platform.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/core/Services.h"
#include "platform/system/Preferences.h"
#include "progress/GameplayController.h"
#include "ui/PlayerSettings.h"

namespace fs = std::filesystem;
using namespace tether;

namespace {

int failures = 0;
void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++failures;
}

struct Game {
  std::unique_ptr<Platform> platform;
  std::unique_ptr<World> world;
  std::unique_ptr<AppServices> app;
  long long frame = 0;

  explicit Game(const fs::path& dataDir) {
    std::string error;
    PlatformOptions small;  // a small window keeps software rendering quick
    small.width = 640;
    small.height = 360;
    platform = CreateSdlPlatform(small, error);
    if (!platform) {
      std::fprintf(stderr, "no window: %s\n", error.c_str());
      std::exit(1);
    }
    world = std::make_unique<World>(WorldSetup{std::make_shared<Assets>(TETHER_TEST_ASSETS), dataDir.string(), 1});
    app = std::make_unique<AppServices>(*world, *platform, CommandLine{});
  }
  ~Game() {
    app.reset();
    world.reset();
  }
  // One frame of the game's loop at a fixed length.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i, ++frame) {
      platform->PumpEvents(world->input());
      app->BeforeFrame(frame);
      world->RunFrame(1.0 / 60.0);
    }
  }
  // Frames until `done` holds (at most `limit`); whether it did.
  bool StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  grapplinggun* hook() const {
    GameObject* o = world->Find("Player");
    return o ? o->GetComponent<grapplinggun>() : nullptr;
  }
  bool Hooked() const { return hook() && hook()->clicked; }
  bool Paused() const {
    GameObject* o = world->Find("GameplayController");
    const auto* gc = o ? o->GetComponent<GameplayController>() : nullptr;
    return gc && gc->isGamePaused && world->clock().timeScale() == 0;
  }
  std::string Focused() const {
    if (Slider* s = EventSystem::FocusedSlider(*world)) return s->focused ? s->gameObject()->name : "";
    Button* b = EventSystem::FocusedButton(*world);
    return b && b->focused ? b->gameObject()->name : "";
  }
  int Pref(std::string_view key) const { return world->services().Prefs().GetInt(key, -1); }
  // A hinge within swinging reach of the character.
  bool HingeNear() const {
    GameObject* p = world->Find("Player");
    if (!p) return false;
    for (GameObject* h : world->FindGameObjectsWithTag("hinge")) {
      const Vec3 d = h->transform().position() - p->transform().position();
      if (d.x > -1 && d.x < 5 && d.y > 0) return true;
    }
    return false;
  }
};

void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.pressure = 1;
  SDL_PushEvent(&e);
}

void Touch(const fs::path& data) {
  Game g(data);
  g.world->LoadSceneNow("level01");
  Check(g.StepUntil([&] { return g.HingeNear(); }, 600), "touch: the character reaches a hinge");
  Finger(SDL_FINGERDOWN, 7, 0.5f, 0.6f);
  g.Step(3);
  Check(g.Hooked(), "touch: the first finger hooks");
  Finger(SDL_FINGERDOWN, 8, 0.8f, 0.3f);
  g.Step(3);
  Finger(SDL_FINGERMOTION, 8, 0.82f, 0.35f);
  g.Step(3);
  Check(g.Hooked(), "touch: a second finger down leaves the swing held");
  Finger(SDL_FINGERUP, 8, 0.82f, 0.35f);
  g.Step(3);
  Check(g.Hooked(), "touch: the second finger's lift leaves the swing held");
  Finger(SDL_FINGERUP, 7, 0.5f, 0.6f);
  g.Step(3);
  Check(!g.Hooked(), "touch: the first finger's lift lets go");

  // The pause button, in the normalised coordinates of the window around the view.
  Button* pause = FindButtonByName(*g.world, "PauseButton");
  Check(pause != nullptr, "touch: the HUD has a pause button");
  if (!pause) return;
  const Vec2 px = ScreenCenter(*pause, Screen::size()) + Screen::viewOffset();
  const Vec2 at{px.x / Screen::windowSize().x, px.y / Screen::windowSize().y};
  const int before = g.hook()->clicked ? 1 : 0;
  Finger(SDL_FINGERDOWN, 9, at.x, at.y);
  g.Step(2);
  Check(!g.Hooked() && before == 0, "touch: a tap on the pause button does not hook");
  Finger(SDL_FINGERUP, 9, at.x, at.y);
  g.Step(2);
  Check(g.Paused(), "touch: the tap on the pause button pauses");
}

SDL_Joystick* Plug() {
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  return index < 0 ? nullptr : SDL_JoystickOpen(index);
}

void Gamepad(const fs::path& data) {
  fs::create_directories(data);
  std::FILE* prefs = std::fopen((data / "prefs.json").string().c_str(), "w");
  if (prefs) {
    std::fputs("{\"levelAt\": 2}\n", prefs);  // levels 1 and 2 open in the level select
    std::fclose(prefs);
  }
  Game g(data);
  g.world->LoadSceneNow("menu");
  // Until the opening transition has gone nothing can be reached.
  g.StepUntil([&] { return !EventSystem::Reachable(*g.world, Screen::size()).empty(); }, 300);
  SDL_Joystick* pad = Plug();
  Check(pad != nullptr, std::string("gamepad: a virtual controller attaches ") + (pad ? "" : SDL_GetError()));
  if (!pad) return;
  auto press = [&](SDL_GameControllerButton b, int holdFrames = 2) {
    SDL_JoystickSetVirtualButton(pad, b, 1);
    g.Step(holdFrames);
    SDL_JoystickSetVirtualButton(pad, b, 0);
    g.Step(2);
  };
  auto settle = [&] { g.Step(45); };  // the menu's panels slide for half a second
  g.Step(2);
  auto connected = [&] {
    int n = 0;
    for (const auto& line : Log::Lines()) n += line.text.rfind("gamepad connected", 0) == 0 ? 1 : 0;
    return n;
  };
  Check(connected() == 1, "gamepad: plugged in while running, it is taken up once");

  press(SDL_CONTROLLER_BUTTON_A);
  Check(g.Focused() == "PlayButton", "gamepad: in the menu A shows the focus on Play (" + g.Focused() + ")");
  press(SDL_CONTROLLER_BUTTON_A);
  settle();
  Check(g.Focused() == "LevelButton 1", "gamepad: the level select takes the focus on level 1 (" + g.Focused() + ")");
  press(SDL_CONTROLLER_BUTTON_B);
  settle();
  Check(g.Focused() == "PlayButton", "gamepad: B goes back to the main panel (" + g.Focused() + ")");
  press(SDL_CONTROLLER_BUTTON_A);
  settle();
  press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  Check(g.Focused() == "LevelButton 2", "gamepad: the d-pad moves to level 2 (" + g.Focused() + ")");
  press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  Check(!g.Focused().empty() && g.Focused() != "LevelButton 3",
        "gamepad: the locked level 3 is out of reach (" + g.Focused() + ")");
  press(SDL_CONTROLLER_BUTTON_DPAD_UP);  // from the Back button below
  Check(g.Focused() == "LevelButton 2", "gamepad: and up to level 2 (" + g.Focused() + ")");
  press(SDL_CONTROLLER_BUTTON_A);
  Check(g.StepUntil([&] { return g.world->activeSceneName() == "level02"; }, 400), "gamepad: A opens level 2");

  Check(g.StepUntil([&] { return g.HingeNear(); }, 600), "gamepad: the character reaches a hinge");
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  g.Step(4);
  Check(g.Hooked(), "gamepad: holding A hooks");
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
  g.Step(3);
  Check(!g.Hooked(), "gamepad: letting A go throws");

  press(SDL_CONTROLLER_BUTTON_START);
  Check(g.Paused(), "gamepad: Start pauses");
  Check(g.Focused() == "ResumeButton", "gamepad: the pause panel takes the focus on Resume (" + g.Focused() + ")");
  press(SDL_CONTROLLER_BUTTON_B);
  Check(!g.Paused(), "gamepad: B goes back to play");
  Check(!g.Hooked(), "gamepad: the pause and resume presses did not hook");

  press(SDL_CONTROLLER_BUTTON_START);
  press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  Check(g.Focused() == "HomeButton", "gamepad: the d-pad walks the pause panel to Home (" + g.Focused() + ")");
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32767);
  g.Step(2);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
  g.Step(2);
  Check(g.Focused() == "RestartButton", "gamepad: the stick moves the focus too (" + g.Focused() + ")");
  press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  press(SDL_CONTROLLER_BUTTON_A);
  Check(g.StepUntil([&] { return g.world->activeSceneIndex() == 0; }, 600), "gamepad: Home goes back to the menu");
  g.Step(30);

  // The settings' sliders: reached by the d-pad like the buttons, moved by left and right.
  if (Button* settings = FindButtonByName(*g.world, "SettingsButton")) settings->Click();
  settle();
  Check(g.Focused() == "SettingsBackButton", "gamepad: the settings take the focus on Back (" + g.Focused() + ")");
  press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  Check(g.Focused() == "EffectsVolume", "gamepad: the d-pad reaches the effects volume slider (" + g.Focused() + ")");
  press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  Check(g.Pref(PlayerSettings::kEffectsVolume) == 90,
        "gamepad: left twice turns the effects down to 90, stored (" + std::to_string(g.Pref(PlayerSettings::kEffectsVolume)) + ")");
  press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  Check(g.Focused() == "MusicVolume" && g.Pref(PlayerSettings::kMusicVolume) == 95,
        "gamepad: up to the music volume, left turns it to 95 (" + g.Focused() + ", " +
            std::to_string(g.Pref(PlayerSettings::kMusicVolume)) + ")");
  press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  Check(g.Pref(PlayerSettings::kMusicVolume) == 100, "gamepad: right turns it back up");
  press(SDL_CONTROLLER_BUTTON_B);
  settle();
  Check(g.Focused() == "PlayButton", "gamepad: B leaves the settings (" + g.Focused() + ")");

  // Unplugged and plugged in again.
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(0);
  g.Step(3);
  pad = Plug();
  g.Step(3);
  Check(pad && connected() == 2, "gamepad: unplugged and plugged in again, it is taken up again");
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  Check(!g.Focused().empty(), "gamepad: the replugged pad works (" + g.Focused() + ")");
  if (pad) SDL_JoystickClose(pad);
}

}  // namespace

int main() {
  if (!std::getenv("DISPLAY")) {
    std::puts("no DISPLAY: run under xvfb-run (scripts/test.sh does)");
    return 1;
  }
  Log::SetEcho(false);
  setenv("ALSOFT_DRIVERS", "null", 0);  // the sounds play, nowhere
  // Xvfb has no window manager, so whether the window ever gets the keyboard focus is up to
  // where the pointer happens to be, and SDL drops pad events of an unfocused window.
  setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  const fs::path data = fs::temp_directory_path() / ("tetherline-input-" + std::to_string(::getpid()));
  fs::create_directories(data);
  Touch(data / "touch");
  Gamepad(data / "pad");
  fs::remove_all(data);
  std::printf("%s\n", failures ? "sdl input: FAILED" : "sdl input: touch and gamepad drive the game");
  return failures ? 1 : 0;
}
