/*
 * Handles the pick-up of a coin in a single call: sound, count, HUD flight, burst, then the coin's
 * own destruction.
 */
#include "level_objects/Coin.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"
#include "platform/core/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"
#include "progress/GameplayController.h"
#include "ui/UIAnimation.h"

namespace tether {

void Coin::OnTriggerEnter(Collider2D& other) {
  if (other.gameObject()->tag != "Player") return;
  // Read once, so the sound, the HUD flight and the burst all start from the same spot.
  const Vec3 at = transform().position();
  AudioSource::PlayClipAtPoint(sound, at);
  // Without a controller only the count is skipped; the coin still plays its sound and is
  // destroyed.
  if (GameplayController::instance) {
    GameplayController::instance->coins += kValue;
    GameplayController::instance->CoinAniamtion();
  }
  // The picked-up coin flies to the HUD counter (a picture only: the count is the controller's).
  if (UIAnimation* fly = UIAnimation::instance.Get()) fly->AddCoins(fly->CanvasPointOf(at), kValue);
  if (!effect.empty()) world().Instantiate(effect.name, at);
  world().Destroy(gameObject());
}

TETHER_REGISTER(Coin, "Coin",
    .Field("effect", &Coin::effect)
    .Doc("burst template spawned where the coin was")
    .Field("sound", &Coin::sound)
    .Doc("clip played once at the coin"));

}  // namespace tether
