// Player, part four of four: the power-up buttons shown at start, their actions and timed
// sequences, and the jetpack's flight step (one class, split by concern).
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "player/Ghost.h"
#include "player/Player.h"
#include "progress/GameController.h"
#include "progress/RealTimeDelay.h"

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

void Show(const Ref<GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}
void Play(const Ref<AudioSource>& source) {
  if (source) source->Play();
}
constexpr float kVanishShake = 0.3f;  // length (s) and power of the shake as it vanishes and returns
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

void Player::ActivateShield() {
  isShield = true;
  Show(shield, true);
  Show(shieldogbj, false);
}

void Player::Jetpack() {
  startJetpack = true;
  const bool facingLeft = sr && sr->flipX;
  Show(facingLeft ? fJetpack : jetpack, true);
  if (trailRenderer) trailRenderer->SetEnabled(false);
  Play(jetsound);
  // The hold control that climbs; the frame step hides it when the flight ends.
  Show(jetpackB, true);
  StartSequence(Counting());
}

Sequence Player::Counting() {
  co_await WaitForSeconds{kJetpackHookOffSeconds};
  canDash = false;
  hookOffOver = true;
}

void Player::AcivateDisappearEffect() {
  Play(df);
  StartSequence(sr && sr->flipX ? DelayNigative() : Delay());
  Show(disappearobj, false);
}

Sequence Player::Delay() { return DisappearJump(Xdisappear); }

Sequence Player::DelayNigative() { return DisappearJump(-Xdisappear); }

Sequence Player::DisappearJump(float dx) {
  Shake(kVanishShake, kVanishShake);
  SpawnAt(deathEffect, transform().position());
  gone = true;
  if (sr) sr->SetEnabled(false);
  if (ghost) ghost->SetEnabled(false);
  if (trailRenderer) trailRenderer->SetEnabled(false);
  if (rg) {
    rg->SetGravityScale(0);
    rg->SetVelocity({0, 0});
  }
  if (bcl) bcl->SetEnabled(false);
  const Vec3 p = transform().position();
  transform().SetPosition({p.x + dx, p.y, 0});
  // Real time: a slow motion or the pause does not keep the character away longer.
  co_await RealTimeDelay::WaitForRealSeconds(kDisappearSeconds);
  Shake(kVanishShake, kVanishShake);
  SpawnAt(deathEffect, transform().position());
  if (sr) sr->SetEnabled(true);
  if (ghost) ghost->SetEnabled(true);
  if (trailRenderer) trailRenderer->SetEnabled(true);
  if (rg) rg->SetGravityScale(1);
  if (bcl) bcl->SetEnabled(true);
  gone = false;
}

void Player::ULT() {
  isUlt = true;
  Show(ult, true);
  Play(ultsound);
  // Every press starts another; the first to end switches the power off for all of them.
  StartSequence(wow());
}

Sequence Player::wow() {
  co_await WaitForSeconds{kUltSeconds};
  isUlt = false;
  Show(ult, false);
}

}  // namespace tether
