// The headless backend: no window, a fixed frame length that also drives the real clock,
// a 1920×1080 picture (or the size asked for, fitted as a window would be) and a silent audio
// device. Everything else runs as on a phone.
#include "platform/audio/AudioDevice.h"
#include "platform/system/Platform.h"
#include "platform/render/Screen.h"

namespace tether {

namespace {

class HeadlessPlatform final : public Platform {
 public:
  explicit HeadlessPlatform(const PlatformOptions& options) : frameSeconds_(options.headlessFrameSeconds) {
    Screen::SetWindow({static_cast<float>(options.width), static_cast<float>(options.height)});
    const auto& in = options.safeArea;
    Screen::SetSafeInsets({in[0], in[1], in[2], in[3]});
  }

  bool PumpEvents(Input&) override { return true; }
  double WaitForNextFrame() override { return frameSeconds_; }
  bool IsForeground() const override { return true; }
  Vec2 ScreenSize() const override { return Screen::size(); }
  void Present(const DrawList&, TextureStore&) override {}
  bool SaveScreenshot(const std::filesystem::path&) override { return false; }
  std::unique_ptr<AudioDevice> CreateAudioDevice() override { return CreateNullAudioDevice(); }
  bool OpenUrl(const std::string&) override { return false; }

 private:
  double frameSeconds_;
};

}  // namespace

std::unique_ptr<Platform> CreateHeadlessPlatform(const PlatformOptions& options) {
  return std::make_unique<HeadlessPlatform>(options);
}

}  // namespace tether
