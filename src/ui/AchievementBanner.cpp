/*
 * Shows unlocked achievements one at a time, each for a set time. Each frame either counts down
 * the current banner or, when none is up, asks Achievements for the next one, so further unlocks
 * wait their turn there.
 */
#include "ui/AchievementBanner.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Text.h"
#include "progress/Achievements.h"

namespace tether {

void AchievementBanner::Awake() {
  // Every title it may show, made ready as the scene loads: an unlock in play only shows it.
  Achievements* a = Achievements::instance.Get();
  Text* t = titleText.Get();
  if (!a || !t) return;
  // Cleared first so that the list holds one entry per achievement id, in id order.
  t->laterTexts.clear();
  for (int id = 0; id < Achievements::kCount; ++id) t->laterTexts.push_back(a->TitleOf(id));
}

void AchievementBanner::Start() {
  if (GameObject* b = banner.Get()) b->SetActive(false);
}

void AchievementBanner::Update() {
  if (showing >= 0) {
    // Unscaled time lets the countdown run on while the game's time scale is 0.
    left -= world().clock().unscaledDeltaTime();
    if (left > 0) return;
    // Control then falls through, so a waiting banner replaces this one in the same frame.
    showing = -1;
    if (GameObject* b = banner.Get()) b->SetActive(false);
  }
  Achievements* a = Achievements::instance.Get();
  if (!a) return;
  const auto next = a->NextBanner();
  if (!next) return;
  showing = *next;
  left = showSeconds;
  if (Text* t = titleText.Get()) t->SetText(a->TitleOf(showing));
  if (GameObject* b = banner.Get()) b->SetActive(true);
}

TETHER_REGISTER(AchievementBanner, "AchievementBanner",
                .Field("banner", &AchievementBanner::banner)
                .Doc("the object shown")
                    .Field("titleText", &AchievementBanner::titleText)
                    .Field("showSeconds", &AchievementBanner::showSeconds)
                    .Doc("real seconds")
                    .State("showing", &AchievementBanner::showing)
                    .Doc("the achievement shown, -1 for none")
                    .State("left", &AchievementBanner::left));

}  // namespace tether
