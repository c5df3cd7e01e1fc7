/*
 * Adds energy to the linked bar when the character enters, then plays the sound and destroys the
 * orb.
 */
#include "level_objects/Energy.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"
#include "platform/core/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"
#include "player/ManaBar.h"

namespace tether {

// An orb without a linked bar is still used up: only the energy is skipped, while the sound and
// the destruction follow regardless.
void Energy::OnTriggerEnter(Collider2D& other) {
  if (other.gameObject()->tag != "Player") return;
  // No upper limit here: the bar's own per-frame update clamps the energy.
  if (manaBar) manaBar->mana.manaAmount += kEnergy;
  AudioSource::PlayClipAtPoint(sound, transform().position());
  world().Destroy(gameObject());
}

TETHER_REGISTER(Energy, "Energy",
    .Field("manaBar", &Energy::manaBar)
    .Doc("object carrying the dash-energy ManaBar")
    .Field("sound", &Energy::sound)
    .Doc("clip played once at the orb"));

}  // namespace tether
