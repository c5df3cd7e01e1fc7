#pragma once
// The advertising service of headless runs and tests: placements are ready as soon as it is
// initialised, and a showing stays pending until scripted input (`F ad finished|skipped|failed`)
// or a test ends it. Nothing is drawn and nothing is downloaded.
#include <optional>
#include <string>

#include "platform/ads/AdService.h"

namespace tether {

class ScriptedAdService : public AdService {
 public:
  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsInitialized() const override { return initialized_; }
  bool IsReady(std::string_view placementId) const override;
  void Show(const std::string& placementId) override;
  bool EndShowing(ShowResult result) override;

  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }
  /// The placement being shown, if any.
  const std::optional<std::string>& pending() const { return pending_; }
  int shows = 0;  ///< Show calls so far

 private:
  bool initialized_ = false;
  std::string gameId_;
  bool testMode_ = true;
  std::optional<std::string> pending_;
};

}  // namespace tether
