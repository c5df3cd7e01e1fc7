#pragma once
// The desktop's rewarded-video service: a local stand-in for an ad network. A showing is a
// full-screen panel in the game's own window with a countdown; closing it before the end is a
// skipped video, waiting to the end a finished one. It downloads and sends nothing, and the
// panel says so. While it shows, the game stands still and the panel takes all input.
#include <memory>
#include <string>

#include "platform/ads/AdService.h"
#include "platform/core/Ref.h"

namespace tether {

class GameObject;
class Image;
class RectTransform;
class Text;
class World;

class LocalVideoAdService : public AdService {
 public:
  LocalVideoAdService(World& world, AdSettings settings);
  ~LocalVideoAdService() override;

  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsInitialized() const override { return initialized_; }
  bool IsReady(std::string_view placementId) const override;
  void Show(const std::string& placementId) override;
  bool IsShowing() const override { return showing_; }
  void Advance(double realSeconds) override;
  bool EndShowing(ShowResult result) override;

  /// Real seconds left of the video being shown.
  double remaining() const { return remaining_; }
  /// The panel's object name and that of its close button (scripts click it by name).
  static constexpr const char* kPanelName = "AdVideoPanel";
  static constexpr const char* kCloseButtonName = "AdCloseButton";

 private:
  void BuildPanel();
  void UpdatePanel();
  void HandlePointer();

  World& world_;
  AdSettings settings_;
  bool initialized_ = false;
  bool testMode_ = true;
  double loadLeft_ = 0;  // real seconds until the placement is ready; < 0 once it is
  bool showing_ = false;
  std::string placement_;
  double remaining_ = 0;
  bool closePressed_ = false;
  Ref<GameObject> panel_;
  Ref<RectTransform> closeRect_;
  Ref<Text> countdown_;
  Ref<Image> progress_;
};

}  // namespace tether
