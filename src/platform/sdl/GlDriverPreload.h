#pragma once
// Loads the X server's OpenGL driver on a worker while SDL's video starts up on the calling
// thread: the window's GL context later finds the driver (with Mesa, its shared libraries, LLVM
// among them: tens of milliseconds of loading and relocation) already in the process. The
// worker opens a display connection of its own and asks GLX for its extensions, which loads the
// driver for that screen; the connection is closed after the first frame (the driver stays, held
// by the window's context). Only where SDL will talk to an X server; elsewhere it does nothing, and a
// failure on the way costs nothing but the try.
#include <thread>

namespace tether {

class GlDriverPreload {
 public:
  GlDriverPreload() = default;
  ~GlDriverPreload();
  GlDriverPreload(const GlDriverPreload&) = delete;
  GlDriverPreload& operator=(const GlDriverPreload&) = delete;

  /// Starts the worker (once), unless the video driver SDL will pick is not X11.
  void Start();
  /// Waits for the worker and closes its connection; call once the window's context holds the driver.
  void Finish();

 private:
  std::thread worker_;
  void* display_ = nullptr;  // the worker's connection, closed by Finish
  void* x11_ = nullptr;      // libX11 and libGL, as SDL_LoadObject opened them
  void* gl_ = nullptr;
};

}  // namespace tether
