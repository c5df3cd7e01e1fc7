/*
 * Drops short-lived sprite copies on a countdown. Start arms it; Update runs it down, then picks a
 * template by the Player's facing, spawns it at this object's pose and hands it the current sprite
 * and, if one was set, the tint.
 */
#include "player/Ghost.h"

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"
#include "player/Player.h"

namespace tether {

Instance<Ghost> Ghost::instance;

namespace {
constexpr float kAfterImageLife = 1.0f;  // seconds
}

void Ghost::Start() {
  instance = this;
  ghostDelaySeconds = ghostDelay;
}

void Ghost::Update() {
  if (ghostDelaySeconds > 0) {
    ghostDelaySeconds -= world().clock().deltaTime();
    return;
  }
  const bool flipped = Player::instance && Player::instance->sr && Player::instance->sr->flipX;
  const TemplateRef& which = flipped ? flippedGhost : ghost;
  // Rearmed before the empty check and without carrying the overshoot: with a 0.1 s delay and 0.04
  // s frames, three frames count down to -0.02 and the fourth spawns.
  ghostDelaySeconds = ghostDelay;
  if (which.empty()) return;
  GameObject* copy = world().Instantiate(which.name, transform().position(), transform().rotation());
  if (!copy) return;
  auto* copySprite = copy->GetComponent<SpriteRenderer>();
  auto* ownSprite = GetComponent<SpriteRenderer>();
  if (copySprite && ownSprite) copySprite->sprite = ownSprite->sprite;
  if (copySprite && tinted_) copySprite->color = tint_;
  world().Destroy(copy, kAfterImageLife);
}

TETHER_REGISTER(Ghost, "Ghost",
    .Field("ghostDelay", &Ghost::ghostDelay)
    .Doc("seconds between after-images (0: one every frame)")
    .Field("ghost", &Ghost::ghost)
    .Doc("after-image template facing right")
    .Field("flippedGhost", &Ghost::flippedGhost)
    .Doc("after-image template facing left")
    .State("ghostDelaySeconds", &Ghost::ghostDelaySeconds));

}  // namespace tether
