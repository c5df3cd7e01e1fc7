/*
 * Keeps four selections and rebuilds the effects whenever one changes: each Changed method stores
 * its number and calls PlayStarFX. That method destroys the old effects, spawns the background,
 * then the star effect of the chosen style, and last passes the level to the current
 * starFxController.
 */
#include "camera/vfxController.h"

#include "camera/starFxController.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"

namespace tether {

// Overwrites whatever selections the scene gave, and spawns nothing: the first effects appear with
// the first change or a direct PlayStarFX.
void vfxController::Start() {
  currentStarImage = 0;
  currentStarFx = 0;
  currentLevel = 3;
  currentBgFx = 1;
}

void vfxController::ChangedStarImage(int i) { currentStarImage = i; PlayStarFX(); }
void vfxController::ChangedStarFX(int i) { currentStarFx = i; PlayStarFX(); }
void vfxController::ChangedLevel(int i) { currentLevel = i; PlayStarFX(); }
void vfxController::ChangedBgFx(int i) { currentBgFx = i; PlayStarFX(); }

// Returns a pointer to the member list itself, so nothing is copied; a style outside 0..4 gives
// nullptr, which callers must check.
const std::vector<TemplateRef>* vfxController::StyleTemplates() const {
  switch (currentStarImage) {
    case 0: return &starFx01Templates;
    case 1: return &starFx02Templates;
    case 2: return &starFx03Templates;
    case 3: return &starFx04Templates;
    case 4: return &starFx05Templates;
    default: return nullptr;
  }
}

void vfxController::SpawnFrom(const std::vector<TemplateRef>& list, int index) {
  // The sign is tested first, since a negative index cast to an unsigned size would become huge.
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  const TemplateRef& t = list[static_cast<std::size_t>(index)];
  if (!t.empty()) world().Instantiate(t.name);
}

void vfxController::PlayStarFX() {
  // Emptied first, so the list holds only what this call removes.
  DesStarFxObjs.clear();
  // The tagged objects are gathered and destroyed before anything is spawned, so new effects with
  // the same tag are not caught by this sweep.
  for (GameObject* o : world().FindGameObjectsWithTag("Effects")) {
    DesStarFxObjs.emplace_back(o);
    world().Destroy(o);
  }
  if (currentBgFx != 0) SpawnFrom(bgFxTemplates, currentBgFx);
  const std::vector<TemplateRef>* style = StyleTemplates();
  // An unknown style stops here: the background is already spawned, but the sequencer keeps its
  // former count.
  if (!style) return;
  SpawnFrom(*style, currentStarFx);
  // Only the target count changes; the reveal is not restarted from here. With no sequencer in
  // place the level just stays in currentLevel.
  if (starFxController* stars = starFxController::myStarFxController.Get()) stars->ea = currentLevel;
}

TETHER_REGISTER(vfxController, "vfxController",
    .Field("starFx01Templates", &vfxController::starFx01Templates)
    .Doc("templates of star image style 0 (02 to 05: styles 1 to 4)")
    .Field("starFx02Templates", &vfxController::starFx02Templates)
    .Field("starFx03Templates", &vfxController::starFx03Templates)
    .Field("starFx04Templates", &vfxController::starFx04Templates)
    .Field("starFx05Templates", &vfxController::starFx05Templates)
    .Field("bgFxTemplates", &vfxController::bgFxTemplates)
    .Doc("background effect templates (index 0: none)")
    .State("DesStarFxObjs", &vfxController::DesStarFxObjs)
    .Field("currentStarImage", &vfxController::currentStarImage)
    .Doc("set to 0 at start")
    .Field("currentStarFx", &vfxController::currentStarFx)
    .Doc("set to 0 at start")
    .Field("currentLevel", &vfxController::currentLevel)
    .Doc("stars to reveal; set to 3 at start")
    .Field("currentBgFx", &vfxController::currentBgFx)
    .Doc("set to 1 at start")
    .Operation("ChangedStarImage", &vfxController::ChangedStarImage)
    .Operation("ChangedStarFX", &vfxController::ChangedStarFX)
    .Operation("ChangedLevel", &vfxController::ChangedLevel)
    .Operation("ChangedBgFx", &vfxController::ChangedBgFx)
    .Operation("PlayStarFX", &vfxController::PlayStarFX));

}  // namespace tether
