/*
 * Fills the achievement rows from the current GameController and shows or hides the panel. A row's
 * index is the achievement's number, so both lists must follow that numbering. Nothing here
 * watches for changes: an unlock while the panel is open appears at the next Refresh.
 */
#include "ui/AchievementsPanel.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/Achievements.h"
#include "progress/GameController.h"

namespace tether {

void AchievementsPanel::Open() {
  // Refreshing before activation means the panel never appears with old states.
  Refresh();
  if (GameObject* p = panel.Get()) p->SetActive(true);
}

void AchievementsPanel::Close() {
  if (GameObject* p = panel.Get()) p->SetActive(false);
}

void AchievementsPanel::Refresh() {
  const GameController* gc = GameController::instance.Get();
  int unlocked = 0;
  // The longer list sets the total, so 8 texts with 6 badges count to "of 8". A row whose
  // reference is empty is still counted.
  const std::size_t rows = std::max(stateTexts.size(), badges.size());
  for (std::size_t i = 0; i < rows; ++i) {
    // Without a GameController every row reads as locked.
    const bool has = gc && Achievements::Has(*gc, static_cast<int>(i));
    unlocked += has ? 1 : 0;
    if (i < stateTexts.size())
      if (Text* t = stateTexts[i].Get()) t->SetText(has ? "Unlocked" : "Locked");
    if (i < badges.size())
      if (Image* b = badges[i].Get()) b->color = has ? unlockedColor : lockedColor;
  }
  if (Text* t = countText.Get()) t->SetText(std::to_string(unlocked) + " of " + std::to_string(rows) + " unlocked");
}

TETHER_REGISTER(AchievementsPanel, "AchievementsPanel",
                .Field("panel", &AchievementsPanel::panel)
                    .Field("stateTexts", &AchievementsPanel::stateTexts)
                    .Doc("one per achievement, in the record's order")
                    .Field("badges", &AchievementsPanel::badges)
                    .Doc("one per achievement, in the record's order")
                    .Field("countText", &AchievementsPanel::countText)
                    .Field("unlockedColor", &AchievementsPanel::unlockedColor)
                    .Field("lockedColor", &AchievementsPanel::lockedColor)
                    .Operation("Open", &AchievementsPanel::Open)
                    .Operation("Close", &AchievementsPanel::Close));

}  // namespace tether
