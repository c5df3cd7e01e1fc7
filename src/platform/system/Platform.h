#pragma once
// The one contract of a platform backend: events in, frames out. The app picks a backend once
// at start (headless or SDL); nothing else in the code asks which one runs.
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/input/Haptics.h"

namespace tether {

class AudioDevice;
class DrawList;
class Input;
class TextureStore;

/// Where the desktop window is and how big, in points of the desktop.
struct WindowState {
  std::optional<int> x, y;  ///< unknown for a window that has only been fullscreen
  int width = 0, height = 0;
  bool fullscreen = false;
};

struct PlatformOptions {
  int width = 1280, height = 720;  ///< window size in points (headless: the picture, 1920×1080)
  std::optional<int> x, y;         ///< window position (default: centred)
  bool fullscreen = false;
  /// Unsafe insets to keep the HUD out of, points: left, top, right, bottom. Desktops have
  /// none of their own; this tries a phone's notch and corners.
  std::array<float, 4> safeArea{0, 0, 0, 0};
  double headlessFrameSeconds = 1.0 / 60.0;
  /// Where the backend may keep what it can make again between starts (the GPU's linked
  /// programs); empty: nothing is kept.
  std::filesystem::path cacheDir;
};

class Platform {
 public:
  virtual ~Platform() = default;

  /// Moves window-system events into `input`; false once the user or the system asks to quit.
  virtual bool PumpEvents(Input& input) = 0;
  /// Real seconds of the frame that just ended (headless: the fixed frame length). Paces the
  /// loop (vsync or sleeping) where the backend has a display.
  virtual double WaitForNextFrame() = 0;
  /// False while the app is in the background or the window lost focus: the game clock stops.
  virtual bool IsForeground() const = 0;
  /// The view the game draws into, pixels (the window's drawable less any letterbox bars).
  virtual Vec2 ScreenSize() const = 0;
  /// The window as it is now (to be remembered), when there is one.
  virtual std::optional<WindowState> Window() const { return std::nullopt; }
  /// Runs `load` (the world and its first scene) and readies meanwhile what the first frame will
  /// draw with: a window uploads the GPU-only textures of `textures` as they are now and draws
  /// once with its programs on this thread while a worker runs `load`, which must then leave
  /// the window alone and may add to `textures`. An exception of `load` comes out of this call.
  /// Headless: `load` runs here.
  virtual void PrepareFirstFrame(TextureStore& textures, const std::function<void()>& load) {
    (void)textures;
    load();
  }
  /// Draws the frame (headless: nothing; the list was built all the same).
  virtual void Present(const DrawList& list, TextureStore& textures) = 0;
  /// The next Present keeps a copy of its picture for SaveScreenshot (a window's picture is
  /// gone once it is shown, so it is read before).
  virtual void KeepNextPicture() {}
  /// Writes the picture kept by the last Present after KeepNextPicture as PNG; false when
  /// this backend cannot, or no picture was kept.
  virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;
  virtual std::unique_ptr<AudioDevice> CreateAudioDevice() = 0;
  /// The device's rumble; null where there is none to shake (the world then records requests only).
  virtual std::unique_ptr<Haptics> CreateHaptics() { return nullptr; }
  /// Opens an address in the system's browser or store; false when not possible.
  virtual bool OpenUrl(const std::string& url) = 0;
  /// True where the game runs in a window that can go fullscreen (a desktop).
  virtual bool CanSetFullscreen() const { return false; }
  /// Fullscreen on or off; nothing where there is no window.
  virtual void SetFullscreen(bool) {}
};

std::unique_ptr<Platform> CreateHeadlessPlatform(const PlatformOptions& options);
/// The platform's per-user data directory of the app (SDL_GetPrefPath: the XDG data
/// directory on Linux), created if missing; empty when the platform has none.
std::string PlatformDataDirectory(const char* app);
/// Null when no window can be opened (the message says why).
std::unique_ptr<Platform> CreateSdlPlatform(const PlatformOptions& options, std::string& error);

}  // namespace tether
