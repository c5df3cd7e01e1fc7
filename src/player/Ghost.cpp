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
  ghostDelaySeconds = ghostDelay;
  if (which.empty()) return;
  GameObject* copy = world().Instantiate(which.name, transform().position(), transform().rotation());
  if (!copy) return;
  auto* copySprite = copy->GetComponent<SpriteRenderer>();
  auto* ownSprite = GetComponent<SpriteRenderer>();
  if (copySprite && ownSprite) copySprite->sprite = ownSprite->sprite;
  world().Destroy(copy, kAfterImageLife);
}

// Scene keys:
//   ghostDelay    seconds between after-images         (default 0: one every frame)
//   ghost         after-image template facing right    (no default)
//   flippedGhost  after-image template facing left     (no default)
// Dump only: ghostDelaySeconds.
TETHER_REGISTER(Ghost, "Ghost",
    .Field("ghostDelay", &Ghost::ghostDelay)
    .Field("ghost", &Ghost::ghost)
    .Field("flippedGhost", &Ghost::flippedGhost)
    .State("ghostDelaySeconds", &Ghost::ghostDelaySeconds));

}  // namespace tether
