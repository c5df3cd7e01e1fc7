#include "platform/sdl/GlDriverPreload.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/core/StartupTrace.h"

namespace tether {

namespace {

// The few entry points used, looked up at run time as SDL itself does: the game links neither
// library, and a system without them simply skips the preload.
using OpenDisplayFn = void* (*)(const char*);
using CloseDisplayFn = int (*)(void*);
using DefaultScreenFn = int (*)(void*);
using QueryExtensionsFn = const char* (*)(void*, int);

// SDL 2 picks X11 where a display is named, unless told to use another video driver.
bool SdlWillUseX11() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return false;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return !driver || !*driver || SDL_strcasecmp(driver, "x11") == 0;
}

}  // namespace

GlDriverPreload::~GlDriverPreload() { Finish(); }

void GlDriverPreload::Start() {
  if (worker_.joinable() || !SdlWillUseX11()) return;
  worker_ = std::thread([this] {
    x11_ = SDL_LoadObject("libX11.so.6");
    gl_ = x11_ ? SDL_LoadObject("libGL.so.1") : nullptr;
    if (!gl_) return;
    auto open = reinterpret_cast<OpenDisplayFn>(SDL_LoadFunction(x11_, "XOpenDisplay"));
    auto screen = reinterpret_cast<DefaultScreenFn>(SDL_LoadFunction(x11_, "XDefaultScreen"));
    auto query = reinterpret_cast<QueryExtensionsFn>(SDL_LoadFunction(gl_, "glXQueryExtensionsString"));
    if (!open || !screen || !query) return;
    display_ = open(nullptr);
    if (!display_) return;
    query(display_, screen(display_));  // initialises GLX on the screen: the driver loads
    StartupTrace::Mark("GL driver preloaded");
  });
}

void GlDriverPreload::Finish() {
  if (!worker_.joinable()) return;
  worker_.join();
  if (display_) {
    if (auto close = reinterpret_cast<CloseDisplayFn>(SDL_LoadFunction(x11_, "XCloseDisplay"))) close(display_);
    display_ = nullptr;
  }
  if (gl_) SDL_UnloadObject(gl_);
  if (x11_) SDL_UnloadObject(x11_);
  gl_ = x11_ = nullptr;
}

}  // namespace tether
