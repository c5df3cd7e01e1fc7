/*
 * Runs ad showings on calls alone, with no clock: Show puts the placement in pending_, and
 * EndShowing queues the chosen result, clears it and reports the rewarded placement ready again.
 */
#include "platform/ads/ScriptedAdService.h"

#include "platform/core/Log.h"

namespace tether {

void ScriptedAdService::Initialize(const std::string& gameId, bool testMode) {
  if (initialized_) return;
  initialized_ = true;
  gameId_ = gameId;
  testMode_ = testMode;
  QueueReady(std::string(kRewardedPlacement));
}

bool ScriptedAdService::IsReady(std::string_view placementId) const {
  return initialized_ && !pending_ && !placementId.empty();
}

void ScriptedAdService::Show(const std::string& placementId) {
  ++shows;
  if (!initialized_ || pending_) {
    // Not started, or a showing is already on: this request fails at once.
    QueueFinished(placementId, ShowResult::Failed);
    return;
  }
  pending_ = placementId;
  QueueStarted(placementId);
}

bool ScriptedAdService::EndShowing(ShowResult result) {
  if (!pending_) return false;
  // The placement has to be copied into the report before reset destroys it.
  QueueFinished(*pending_, result);
  pending_.reset();
  QueueReady(std::string(kRewardedPlacement));
  return true;
}

}  // namespace tether
