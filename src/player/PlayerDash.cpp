// Player, part two of four: the dash step and its sequences (one class, split by concern).
#include <array>

#include "camera/CameraShakeController.h"
#include "camera/RippleEffect.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Haptics.h"
#include "platform/render/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/core/World.h"
#include "player/ManaBar.h"
#include "player/Player.h"
#include "progress/Achievements.h"
#include "progress/GameController.h"
#include "progress/GameplayController.h"

namespace tether {

void Player::Dash() {
  World& w = world();
  const bool facingLeft = sr && sr->flipX;

  if (direction == 0) {
    // Idle: only a press can start a dash, and every press seen here restarts the window.
    // Presses on the pause panel are the panel's: they neither dash nor bring time back.
    if (!w.input().GetMouseButtonDown(0) || GameplayController::Paused()) return;
    const float now = static_cast<float>(w.clock().time());
    if (dash::WithinDoubleTap(now - lastClickTime, doubleClickTime) && manaBar &&
        dash::IsFull(manaBar->mana.manaAmount) && !stopDash) {
      w.clock().SetTimeScale(1);  // a dash ends any slow motion
      dashBarCompleted = true;
      if (dashSound) dashSound->Play();
      Haptics::Of(w).Rumble(w, dashRumble, dashRumbleTime, "dash");
      Achievements::Dashed(w);
      if (GameController::instance && GameController::instance->megaDashp) megaDash = true;
      direction = facingLeft ? 1 : 2;
    }
    lastClickTime = now;
    return;
  }

  if (dashTime <= 0) {
    direction = 0;
    dashTime = startDashTime;
    if (rg) rg->SetVelocity({0, 0});
    ApplyTrail(dash::TrailKind::Rest);
    dashBarCompleted = false;
    return;
  }

  // Dashing. The first mega dash keeps the scene's length; from then on every dash is 0.22 s.
  ApplyTrail(megaDash ? dash::TrailKind::MegaDash : dash::TrailKind::Dash);
  startDashTime = dash::NextStartDashTime(megaDash, startDashTime);
  dashTime -= w.clock().deltaTime();
  // The way is taken from the sprite every frame, so a flip zone turns a running dash round.
  const Vec2 way = facingLeft ? Vec2{-1, 0} : Vec2{1, 0};
  const Vec3 at = transform().position();
  SpawnAt(dashEffect, at);
  if (rg) rg->SetFreezeRotation(true);
  if (an) an->SetTrigger("dash");
  Shake(0.3f, 0.5f);
  if (RippleEffect* ripple = w.FindObjectOfType<RippleEffect>(); ripple && camera) {
    const Vec3 viewport = camera->WorldToViewportPoint(at);
    ripple->Emit({viewport.x, viewport.y});
  }
  if (rg) rg->SetVelocity(way * dashSpeed);
  StartSequence(DashDelay());
}

Sequence Player::DashDelay() {
  // Half a second after the double press, whatever the dash's length: the protection ends.
  co_await WaitForSeconds{0.5f};
  megaDash = false;
}

void Player::DontDash() { stopDash = true; }

void Player::CanDash() { StartSequence(CanDashAgain()); }

Sequence Player::CanDashAgain() {
  co_await WaitForSeconds{1.0f};
  stopDash = false;
}

void Player::ApplyTrail(dash::TrailKind kind) const {
  if (!trailRenderer) return;
  struct Look {
    AnimationCurve width;
    Gradient colors;
  };
  // Every dashing frame asks again: the looks are made once and copied into the trail, whose
  // key lists keep their capacity, so that a dash allocates nothing.
  static const std::array<Look, 3> kLooks = [] {
    std::array<Look, 3> looks;
    for (dash::TrailKind k : {dash::TrailKind::Dash, dash::TrailKind::MegaDash, dash::TrailKind::Rest}) {
      const dash::TrailShape shape = dash::TrailShapeFor(k);
      // Plain time and value pairs: flat tangents, not smoothed ones.
      std::vector<Keyframe> keys;
      for (const dash::WidthKey& w : shape.width) keys.push_back({w.time, w.width, 0, 0});
      Look& look = looks[static_cast<std::size_t>(k)];
      look.width = AnimationCurve(std::move(keys));
      look.colors.SetKeys({{shape.colors[0], 0.0f}, {shape.colors[1], 1.0f}},
                          {{shape.alphas[0], 0.0f}, {shape.alphas[1], 1.0f}});
    }
    return looks;
  }();
  const Look& look = kLooks[static_cast<std::size_t>(kind)];
  trailRenderer->widthCurve = look.width;
  trailRenderer->colorGradient = look.colors;
}

}  // namespace tether
