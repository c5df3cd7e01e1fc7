#include "level_objects/Enemy.h"

#include "camera/CameraShakeController.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"
#include "platform/core/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"
#include "player/Player.h"
#include "progress/Hazard.h"

namespace tether {

Instance<Enemy> Enemy::instance;

namespace {
// Where the gift lands relative to the character, world units.
constexpr Vec3 kGiftOffset{-5, 0, 0};

void Shake(float length, float power) {
  if (CameraShakeController::instance) CameraShakeController::instance->StartShake(length, power);
}
}  // namespace

void Enemy::Start() { instance = this; }

void Enemy::OnTriggerEnter(Collider2D& other) {
  if (other.gameObject()->tag == "Player") {
    if (Player::instance && Player::instance->megaDash) {
      Shake(0.4f, 0.4f);
      Player::instance->megaDash = false;
      InstantiateGift();
      AudioSource::PlayClipAtPoint(Player::instance->explosionSound, transform().position());
      world().Destroy(gameObject());
    } else {
      // A raised shield is absorbed by the level controller, not here.
      Hazard::Report(*gameObject(), other);
    }
  }
  // Checked again on its own: the character's body and its shield are separate colliders.
  if (other.gameObject()->tag == "Shield" && Player::instance) {
    Shake(0.3f, 0.3f);
    Player::instance->isShield = false;
    if (Player::instance->shield) Player::instance->shield->SetActive(false);
    AudioSource::PlayClipAtPoint(Player::instance->explosionSound, transform().position());
    InstantiateGift();
    world().Destroy(gameObject());
  }
}

void Enemy::InstantiateGift() {
  // Both copies go where the character is, not where the enemy was.
  if (!Player::instance) return;
  const Vec3 at = Player::instance->transform().position();
  if (!Player::instance->deathEffect.empty()) world().Instantiate(Player::instance->deathEffect.name, at);
  if (!gift.empty()) world().Instantiate(gift.name, at + kGiftOffset);
}

TETHER_REGISTER(Enemy, "Enemy",
    .About("The object is tagged \"Enemy\" and carries a trigger collider and a Hazard marker; the shield "
           "object is tagged \"Shield\".")
    .Field("gift", &Enemy::gift)
    .Doc("template left beside the character when the enemy is beaten"));

}  // namespace tether
