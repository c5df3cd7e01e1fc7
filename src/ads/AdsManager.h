#pragma once
// Connects the game to the rewarded-video service: registers with it and starts it, shows the
// rewarded placement when a video button is pressed, and turns a video watched to the end into
// the reward of the place it was asked for (the level-finished panel or the main menu).
#include <string>

#include "platform/ads/AdService.h"
#include "platform/core/Component.h"

namespace tether {

template <class C>
struct Registration;

class AdsManager final : public Component, public AdListener {
 public:
  /// The game's identifier at the service and its test mode: settings of the project
  /// (project.json, "ads"), read when the component wakes.
  std::string GooglePlay_ID;
  bool TestMode = true;
  std::string myPlacementId{kRewardedPlacement};

  void Awake() override;
  void Start() override;

  /// Bound to the video buttons: notes where the reward goes and asks for the video.
  void DisplayVideoAD();

  void OnAdReady(const std::string& placementId) override;
  void OnAdError(const std::string& message) override;
  void OnAdStarted(const std::string& placementId) override;
  void OnAdFinished(const std::string& placementId, ShowResult result) override;

  /// Coins a video watched from the main menu adds to the balance.
  static constexpr int kMenuReward = 30;

 private:
  friend struct Registration<AdsManager>;
  int finishedReports_ = 0;  // OnAdFinished calls seen, for the dump
};

}  // namespace tether
