/*
 * Shows a caption, fades it and then deactivates its object. Start either hides it at once on a
 * restart or notes each text's opacity; Update scales those noted values rather than the current
 * ones, so the fade does not compound from frame to frame.
 */
#include "ui/LevelTitle.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace tether {

float LevelTitle::Visibility(float elapsed, float show, float fade) {
  // With show 2 and fade 0.6, 2.3 s gives 0.5. A fade of 0 or less cuts straight to hidden, which
  // also avoids the division.
  if (elapsed < show) return 1;
  if (fade <= 0) return 0;
  return std::clamp(1 - (elapsed - show) / fade, 0.0f, 1.0f);
}

bool LevelTitle::FollowsItself(const std::string& name, const std::string& sceneFile, std::uint64_t sceneLoads) {
  struct Seen {
    std::string sceneFile;
    std::uint64_t sceneLoads;
  };
  // Static, so it outlives the scene and its captions; entries are told apart by caption name
  // alone.
  static std::unordered_map<std::string, Seen> last;
  Seen& seen = last[name];
  const bool restart = seen.sceneFile == sceneFile && seen.sceneLoads + 1 == sceneLoads;
  seen = {sceneFile, sceneLoads};
  return restart;
}

void LevelTitle::Start() {
  // FollowsItself stands first so that each start is remembered even when skipOnRestart is off.
  if (FollowsItself(gameObject()->name, world().activeSceneFile(), world().sceneLoads()) && skipOnRestart) {
    gameObject()->SetActive(false);
    return;
  }
  texts_.clear();
  for (Text* t : gameObject()->GetComponentsInChildren<Text>(true)) texts_.push_back({t, t->color.a});
  elapsed_ = 0;
}

void LevelTitle::Update() {
  elapsed_ += world().clock().deltaTime();
  const float seen = Visibility(elapsed_, showTime, fadeTime);
  for (const Faded& f : texts_) f.text->color.a = f.alpha * seen;
  if (seen <= 0) gameObject()->SetActive(false);
}

TETHER_REGISTER(LevelTitle, "LevelTitle",
    .About("Fades out the texts of its object and its children shortly after the level starts.")
    .Field("showTime", &LevelTitle::showTime)
    .Doc("seconds fully seen")
    .Field("fadeTime", &LevelTitle::fadeTime)
    .Doc("seconds of the fade that follows")
    .Field("skipOnRestart", &LevelTitle::skipOnRestart)
    .Doc("hidden from the start when the scene was loaded again right after itself")
    .State("elapsed", &LevelTitle::elapsed_));

}  // namespace tether
