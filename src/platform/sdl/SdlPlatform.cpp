// The windowed backend: an SDL2 window with an OpenGL ES 3.0 context (desktop GL 3.3 core when
// ES is not offered), frame pacing, the app's lifecycle (focus, background, quit), input events
// (with gamepads plugged in and out), the letterboxed view and PNG screenshots.
#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <exception>
#include <future>
#include <thread>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/StartupTrace.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "platform/render/Screen.h"
#include "platform/render/TextureStore.h"
#include "platform/sdl/GlDriverPreload.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlEventTranslator.h"
#include "platform/sdl/SdlHaptics.h"
#include "platform/system/Platform.h"

namespace tether {

namespace {

constexpr double kTargetFrame = 1.0 / 60.0;  // the cap when vsync does not hold frames back

class SdlPlatform final : public Platform {
 public:
  ~SdlPlatform() override {
    driverPreload_.Finish();
    if (audio_.valid()) audio_.get();  // never handed out: closed here
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    events_.reset();  // closes the gamepads before their subsystem goes
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
  }

  bool Open(const PlatformOptions& options, std::string& error) {
    StartupTrace::Mark("opening the window");
    // The sound device opens while the window and its GL context do (the OpenAL context is
    // the process's, whichever thread makes it current).
    audio_ = std::async(std::launch::async, [] {
      std::unique_ptr<AudioDevice> device = CreateOpenAlAudioDevice();
      StartupTrace::Mark("audio device opened");
      return device;
    });
    // Touch and mouse stay separate streams; the translator merges them into one pointer.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The GL driver loads on a worker while SDL's video starts here.
    driverPreload_.Start();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error = SDL_GetError();
      return false;
    }
    StartupTrace::Mark("SDL video up");
    safeArea_ = options.safeArea;
    // What a window that starts fullscreen goes back to.
    windowed_ = {options.x, options.y, options.width, options.height, false};
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!CreateWindowAndContext(options, flags, false, error) && !CreateWindowAndContext(options, flags, true, error)) {
      return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    StartupTrace::Mark("window and GL context made");
    renderer_ = std::make_unique<GlRenderer>();
    if (!renderer_->Init(desktop_, error,
                         ProgramBinaryCache(options.cacheDir.empty() ? options.cacheDir : options.cacheDir / "programs"))) {
      return false;
    }
    StartupTrace::Mark(renderer_->programsFromCache() ? "renderer ready (programs from the cache)"
                                                      : "renderer ready (programs compiled)");
    Log::Info(std::string("graphics: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
              (vsync_ ? ", vsync" : ", no vsync"));
    UpdateSize();
    last_ = Clock::now();
    return true;
  }

  bool PumpEvents(Input& input) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (events_->Translate(e, input)) {
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
        continue;
      }
      switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
          quit_ = true;
          break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
          background_ = true;
          break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
          background_ = false;
          break;
        case SDL_WINDOWEVENT:
          switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
              focused_ = false;
              input.ReleaseAll();
              events_->Reset();
              break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
              focused_ = true;
              break;
            case SDL_WINDOWEVENT_MINIMIZED:
              minimised_ = true;
              break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
              minimised_ = false;
              break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_MOVED:
              UpdateSize();
              break;
            default:
              break;
          }
          break;
        default:
          break;
      }
    }
    return !quit_;
  }

  double WaitForNextFrame() override {
    // Vsync paces the loop in Present; when it is missing or ineffective (some drivers return
    // at once) sleep to the 60 fps cap, so the game never spins a core. The first frame has no
    // frame before it to keep apart from: it goes at once, as one frame's length.
    auto now = Clock::now();
    if (!pacedOnce_) {
      pacedOnce_ = true;
      last_ = now;
      return kTargetFrame;
    }
    const double elapsed = std::chrono::duration<double>(now - last_).count();
    if ((!vsync_ || elapsed < kTargetFrame * 0.5) && elapsed < kTargetFrame) {
      std::this_thread::sleep_for(std::chrono::duration<double>(kTargetFrame - elapsed));
      now = Clock::now();
    }
    const double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return seconds;
  }

  bool IsForeground() const override { return focused_ && !minimised_ && !background_; }
  Vec2 ScreenSize() const override { return Screen::size(); }

  std::optional<WindowState> Window() const override {
    WindowState w;
    w.fullscreen = (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
    // A fullscreen window remembers the size and place it will go back to.
    if (w.fullscreen) {
      w.x = windowed_.x;
      w.y = windowed_.y;
      w.width = windowed_.width;
      w.height = windowed_.height;
    } else {
      int x = 0, y = 0;
      SDL_GetWindowPosition(window_, &x, &y);
      SDL_GetWindowSize(window_, &w.width, &w.height);
      w.x = x;
      w.y = y;
    }
    return w;
  }

  void PrepareFirstFrame(TextureStore& textures, const std::function<void()>& load) override {
    // Copies of what the upload needs, taken before the worker may add to the store.
    std::vector<GlRenderer::StreamedTexture> streamed;
    for (std::size_t id = 0; id < textures.count(); ++id) {
      const Texture* t = textures.Get(static_cast<TextureId>(id));
      if (!t || !t->options.gpuOnly || !t->options.premultiplied || !t->readRows || !t->pixels.empty()) continue;
      streamed.push_back({static_cast<TextureId>(id), t->width, t->height, t->options.linear, t->options.wrap,
                          t->options.ink, t->version, t->readRows});
    }
    std::exception_ptr failure;
    std::thread worker([&] {
      try {
        load();
      } catch (...) {
        failure = std::current_exception();
      }
    });
    const Vec2 view = Screen::size();
    renderer_->Prepare(streamed, static_cast<int>(view.x), static_cast<int>(view.y), static_cast<int>(drawable_.x),
                       static_cast<int>(drawable_.y));
    worker.join();
    if (failure) std::rethrow_exception(failure);
  }

  void Present(const DrawList& list, TextureStore& textures) override {
    if (minimised_ || background_) return;  // no surface to draw on
    const Vec2 view = Screen::size(), at = Screen::viewOffset();
    renderer_->Draw(list, textures, static_cast<int>(view.x), static_cast<int>(view.y), static_cast<int>(at.x),
                    static_cast<int>(at.y), static_cast<int>(drawable_.x), static_cast<int>(drawable_.y));
    StartupTrace::MarkFirstFrame("first frame drawn");
    kept_ = {};  // an older frame's picture is not this one's
    if (keepPicture_) {
      keepPicture_ = false;
      if (!renderer_->ReadPicture(kept_.rgba, kept_.width, kept_.height)) kept_ = {};
    }
    SDL_GL_SwapWindow(window_);
    StartupTrace::MarkFirstFrame("first frame swapped");
    if (!gamepadsTried_) {
      // After the first frame is shown, not before it: the pads plugged in now are announced
      // (device-added events) by the next frame's events as they would be at any time.
      gamepadsTried_ = true;
      driverPreload_.Finish();  // its connection to the display, long unused by now
      // Gamepads are welcome, not needed: without the subsystem the game still runs.
      if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) Log::Warning(std::string("no gamepads: ") + SDL_GetError());
    }
  }

  void KeepNextPicture() override { keepPicture_ = true; }

  bool SaveScreenshot(const std::filesystem::path& file) override {
    if (kept_.rgba.empty()) return false;
    return stbi_write_png(file.string().c_str(), kept_.width, kept_.height, 4, kept_.rgba.data(), kept_.width * 4) !=
           0;
  }

  std::unique_ptr<AudioDevice> CreateAudioDevice() override {
    return audio_.valid() ? audio_.get() : CreateOpenAlAudioDevice();
  }
  std::unique_ptr<Haptics> CreateHaptics() override { return std::make_unique<SdlHaptics>(); }

  bool OpenUrl(const std::string& url) override { return SDL_OpenURL(url.c_str()) == 0; }
  bool CanSetFullscreen() const override { return true; }
  void SetFullscreen(bool on) override {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateSize();
  }

 private:
  using Clock = std::chrono::steady_clock;

  bool CreateWindowAndContext(const PlatformOptions& options, Uint32 flags, bool desktop, std::string& error) {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, desktop ? SDL_GL_CONTEXT_PROFILE_CORE : SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, desktop ? 3 : 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    int x = options.x.value_or(SDL_WINDOWPOS_CENTERED), y = options.y.value_or(SDL_WINDOWPOS_CENTERED);
    if (options.x && options.y && !OnSomeDisplay(*options.x, *options.y, options.width, options.height)) {
      x = y = SDL_WINDOWPOS_CENTERED;  // remembered on a display that is gone
    }
    window_ = SDL_CreateWindow("Tetherline", x, y, options.width, options.height, flags);
    if (!window_) {
      error = SDL_GetError();
      return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      error = std::string(desktop ? "OpenGL 3.3: " : "OpenGL ES 3.0: ") + SDL_GetError();
      return false;
    }
    desktop_ = desktop;
    return true;
  }

  static bool OnSomeDisplay(int x, int y, int w, int h) {
    const SDL_Point centre{x + w / 2, y + h / 2};
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
      SDL_Rect r;
      if (SDL_GetDisplayBounds(i, &r) == 0 && SDL_PointInRect(&centre, &r)) return true;
    }
    return false;
  }

  void UpdateSize() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    if (pw <= 0 || ph <= 0 || ww <= 0 || wh <= 0) return;
    drawable_ = {static_cast<float>(pw), static_cast<float>(ph)};
    const Vec2 pixelsPerPoint{static_cast<float>(pw) / ww, static_cast<float>(ph) / wh};
    Screen::SetWindow(drawable_);
    events_->SetView(pixelsPerPoint, drawable_, Screen::viewOffset());
    // SDL 2 reports no safe area of its own on any platform; the setting gives the desktop one.
    Screen::SetSafeInsets({safeArea_[0] * pixelsPerPoint.x, safeArea_[1] * pixelsPerPoint.y,
                           safeArea_[2] * pixelsPerPoint.x, safeArea_[3] * pixelsPerPoint.y});
    if (!(SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP))) {
      int x = 0, y = 0;
      SDL_GetWindowPosition(window_, &x, &y);
      windowed_.x = x;
      windowed_.y = y;
      windowed_.width = ww;
      windowed_.height = wh;
    }
  }

  void ToggleFullscreen() {
    SetFullscreen((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0);
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<GlRenderer> renderer_;
  GlDriverPreload driverPreload_;
  std::unique_ptr<SdlEventTranslator> events_ = std::make_unique<SdlEventTranslator>();
  std::array<float, 4> safeArea_{0, 0, 0, 0};
  WindowState windowed_;
  bool desktop_ = false, vsync_ = false;
  bool quit_ = false, focused_ = true, minimised_ = false, background_ = false;
  bool gamepadsTried_ = false, pacedOnce_ = false;
  struct Picture {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
  };
  bool keepPicture_ = false;
  Picture kept_;  // for the screenshot asked for before the frame
  std::future<std::unique_ptr<AudioDevice>> audio_;  // opening while the window does
  Vec2 drawable_{1280, 720};
  Clock::time_point last_;
};

}  // namespace

std::string PlatformDataDirectory(const char* app) {
  // No organisation folder: on Linux this is $XDG_DATA_HOME/<app>/ (or ~/.local/share/<app>/).
  char* path = SDL_GetPrefPath("", app);
  if (!path) return "";
  std::string out(path);
  SDL_free(path);
  return out;
}

std::unique_ptr<Platform> CreateSdlPlatform(const PlatformOptions& options, std::string& error) {
  auto platform = std::make_unique<SdlPlatform>();
  if (!platform->Open(options, error)) return nullptr;
  return platform;
}

}  // namespace tether
