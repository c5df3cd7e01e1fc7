/*
 * Dresses the character at start: the stored selection is reduced to a look that exists and is
 * owned, and that index then picks from several parallel lists. The length of `colors` decides how
 * many looks there are. The other lists are checked one by one, so a short list leaves its own
 * part untouched.
 */
#include "player/PlayerSkin.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/TypeRegistry.h"
#include "player/Ghost.h"
#include "progress/GameController.h"

namespace tether {

// Look 0 needs no ownership, so it can serve as the fallback. With three looks and owned {true,
// false, true}, 2 stays 2 while 1 gives 0.
int PlayerSkin::LookFor(int selected, const std::vector<bool>* owned, int looks) {
  if (selected <= 0 || selected >= looks) return 0;
  // A record edited by hand, or one from a later version, must not dress a look nobody bought.
  if (!owned || static_cast<std::size_t>(selected) >= owned->size() || !(*owned)[static_cast<std::size_t>(selected)])
    return 0;
  return selected;
}

void PlayerSkin::Start() {
  const GameController* gc = GameController::instance.Get();
  const std::vector<bool>* owned = gc && gc->players ? &*gc->players : nullptr;
  Wear(LookFor(gc ? gc->selectedPlayer : 0, owned, static_cast<int>(colors.size())));
}

void PlayerSkin::Wear(int k) {
  // With no colours at all k still becomes 0, which is why the list accesses below check their own
  // sizes.
  if (k < 0 || k >= static_cast<int>(colors.size())) k = 0;
  look_ = k;
  const auto at = static_cast<std::size_t>(k);
  if (SpriteRenderer* s = sr.Get()) {
    if (at < colors.size()) s->color = colors[at];
    if (at < sprites.size() && !sprites[at].empty()) s->sprite = sprites[at];
  }
  if (Ghost* g = ghost.Get(); g && at < ghostColors.size()) g->SetTint(ghostColors[at]);
  // Goes through the whole list so that the extra of the look worn before is switched off too.
  for (std::size_t i = 0; i < extras.size(); ++i) {
    if (GameObject* o = extras[i].Get()) o->SetActive(static_cast<int>(i) == k);
  }
}

TETHER_REGISTER(PlayerSkin, "PlayerSkin",
                .Field("sr", &PlayerSkin::sr)
                .Doc("the character's sprite renderer")
                    .Field("colors", &PlayerSkin::colors)
                    .Doc("one tint per look")
                    .Field("extras", &PlayerSkin::extras)
                    .Doc("per look, an object shown only with it, or null")
                    .Field("sprites", &PlayerSkin::sprites)
                    .Doc("per look, the sprite's name (\"\" or a shorter list keeps the scene's)")
                    .Field("ghost", &PlayerSkin::ghost)
                    .Doc("the after-image source (Ghost) the looks colour")
                    .Field("ghostColors", &PlayerSkin::ghostColors)
                    .Doc("per look, the after-images' colour")
                    .State("look", &PlayerSkin::look_));

}  // namespace tether
