// Player, part four of four: the power-up buttons shown at start and the jetpack's flight
// step (one class, split by concern). The button actions themselves come with the power-ups.
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/core/World.h"
#include "player/Player.h"
#include "progress/GameController.h"

namespace tether {

namespace {
// Below this height a jetpack climb gets an extra lift so the character cannot sink away.
constexpr float kLowestClimbY = -9.0f;
constexpr float kExtraLift = 2.0f;
// Where the exhaust puff appears relative to the character, facing left / right.
constexpr Vec3 kPuffFacingLeft{0.3f, -0.18f, 0};
constexpr Vec3 kPuffFacingRight{-0.16f, -0.18f, 0};

/// Shows a bought power-up's button; never hides one.
void ShowIfBought(bool bought, const Ref<GameObject>& button) {
  if (bought && button) button->SetActive(true);
}

GameController* Progress() { return GameController::instance.Get(); }
}  // namespace

void Player::ShieldB() {
  if (GameController* g = Progress()) ShowIfBought(g->shield, shieldogbj);
}

void Player::JetPackB() {
  if (GameController* g = Progress()) ShowIfBought(g->jetpack, jetpackobj);
}

void Player::DisappearB() {
  if (GameController* g = Progress()) ShowIfBought(g->disappear, disappearobj);
}

void Player::ULTB() {
  if (GameController* g = Progress()) ShowIfBought(g->ult, ultobj);
}

void Player::ActivateJetPackUP() {
  const Vec3 p = transform().position();
  if (world().input().GetButton("Fire1") && p.y < maxY) {
    const bool facingLeft = sr && sr->flipX;
    if (jetpack) jetpack->SetActive(!facingLeft);
    if (fJetpack) fJetpack->SetActive(facingLeft);
    if (rg) rg->SetGravityScale(0);  // stays 0 after the button is let go, until the flight ends
    // The climb is per frame, not per second.
    Vec3 up{p.x, p.y + Yincriment, 0};
    if (up.y < kLowestClimbY) up.y += kExtraLift;
    transform().SetPosition(up);
    SpawnAt(jumpEffect, up + (facingLeft ? kPuffFacingLeft : kPuffFacingRight));
  }
  if (jetpackobj) jetpackobj->SetActive(false);
}

}  // namespace tether
