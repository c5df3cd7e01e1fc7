// Player, part three of four: what the character does with the tagged triggers it meets
// (one class, split by concern).
#include <optional>
#include <string>

#include "grapple/grapplinggun.h"
#include "level_objects/Enemy.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Haptics.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/LevelFacts.h"
#include "platform/core/World.h"
#include "player/ManaBar.h"
#include "player/Player.h"
#include "progress/GameplayController.h"

namespace tether {

namespace {
void Show(const Ref<GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

/// Shows or hides entry `i`; false when the entry is not there (the list is too short or the
/// slot is empty), which ends the row at that index.
bool ShowEntry(const std::vector<Ref<GameObject>>& list, std::size_t i, bool shown) {
  if (i >= list.size() || !list[i]) return false;
  list[i]->SetActive(shown);
  return true;
}

// A slow motion's physics step is a tenth of its time scale; nothing restores it afterwards.
constexpr float kSlowMoScale = 0.25f;
constexpr float kStepPerTimeScale = 0.1f;
}  // namespace

void Player::OnTriggerEnter(Collider2D& other) {
  GameObject* touched = other.gameObject();
  World& w = world();
  // Every row reads the tag afresh: an earlier row may have changed the touched object.
  auto tagIs = [touched](const char* tag) { return touched && touched->tag == tag; };
  tether::grapplinggun* hook = grapplinggun.Get();

  if (tagIs("DoubleTap")) StartSequence(DoubleTapDelay());

  if (tagIs("jumper")) {
    if (LevelFacts::Tutorial()) StartSequence(IconDelay());
    if (hook) hook->canPlay = true;
    if (rg) rg->SetVelocity({rg->velocity().x, jumpForce});
    StartSequence(SlowMo());
    if (an) an->SetTrigger("jump");
    w.Destroy(touched, 0.5f);
  }

  if (tagIs("Jumping Ground")) {
    const bool facingLeft = sr && sr->flipX;
    if (rg) rg->SetVelocity({facingLeft ? -XgroundJumpingForce : XgroundJumpingForce, YgroundJumpingForce});
    if (an) an->SetTrigger("jump");
    SpawnAt(jumpEffect, transform().position() + Vec3{0, -0.3f, 0});
    if (jumpSound) jumpSound->Play();
    Shake(0.2f, 0.2f);
  }

  if (tagIs("Death Line")) canDash = true;
  if (tagIs("Life Line")) canDash = false;

  if (tagIs("EndGroundDetect")) {
    if (manaBar && dash::IsFull(manaBar->mana.manaAmount) && LevelFacts::Tutorial()) {
      Show(doubleTapIcon, false);
    }
    if (jumpSound) jumpSound->Play();
    if (hook) hook->stopmvt = true;
    if (GameplayController* gc = GameplayController::instance.Get()) gc->StartSequence(gc->LevelCompleted());
    if (trailRenderer) trailRenderer->SetEnabled(false);
    canGo = true;
    canDash = true;
    w.clock().SetTimeScale(1);
    lvlf = true;
  }

  if (tagIs("tr")) StartSequence(TrailDisable());
  if (tagIs("FireFlies")) canDash = true;

  if (tagIs("End Lvl")) LeaveThroughExit();

  if (tagIs("Big Coin")) {
    if (bigCoinSource) bigCoinSource->PlayOneShot(bigCoinSound);
    Haptics::Of(w).Rumble(w, bigCoinRumble, bigCoinRumbleTime, "big coin");
  }

  // Two rows on purpose: with both a mega dash and a shield the enemy pays twice. The reward
  // comes from the enemy that started last, not necessarily the one touched.
  for (const bool protectedNow : {megaDash, isShield}) {
    if (!protectedNow || !tagIs("Enemy")) continue;
    if (Enemy::instance) Enemy::instance->InstantiateGift();
    AudioSource::PlayClipAtPoint(explosionSound, transform().position());
    w.Destroy(touched);
  }

  if (tagIs("Fallen Spike")) {
    SpawnAt(fSpike, transform().position() + Vec3{0, 12, 0}, 180);
    w.Destroy(touched);
  }

  if (tagIs("Flip")) {
    if (bbg) bbg->Play();
    Show(blackBG, true);
    if (sr) sr->flipX = true;
    Shake(0.5f, 0.5f);
    Show(flipb, true);
    other.SetEnabled(false);  // the zone acts once
    Show(pp, true);
    Show(pauseB, true);
    Show(coinsB, true);
    bool complete = true;
    for (std::size_t i = 0; i < 12 && complete; ++i) complete = ShowEntry(objects, i, false);
    if (complete) ShowEntry(objects, 12, true);
  }

  if (tagIs("FlipA")) {
    if (bbg) bbg->Play();
    Show(blackBG, false);
    if (sr) sr->flipX = false;
    Shake(0.5f, 0.5f);
    other.SetEnabled(false);
    Show(pp, false);
    Show(pauseB, false);
    Show(coinsB, false);
    bool complete = true;
    for (std::size_t i = 0; i < 32 && complete; ++i) complete = ShowEntry(Eobjects, i, i != 30);
  }
}

void Player::LeaveThroughExit() {
  GameplayController* gc = GameplayController::instance.Get();
  if (exitTaken_ || !gc || !gc->canGo) return;
  exitTaken_ = true;
  gc->NextLevel();
}

bool Player::AtOrPastExit() const {
  const Vec2 at = transform().position().xy();
  bool past = false;
  // Asked every frame once the level is finished: the tag walk makes no list.
  world().ForEachWithTag("End Lvl", [&](GameObject& exit) {
    const Collider2D* zone = exit.GetComponent<Collider2D>();
    const std::optional<Bounds2D> area = zone ? Physics2D::Bounds(*zone) : std::nullopt;
    if (!area) return true;
    if (area->Contains(at)) {
      past = true;
      return false;
    }
    // The exit stands at the far end of its ground: past it is away from the ground's start.
    const GameObject* ground = exit.parent();
    const bool leftward = ground && ground->transform().position().x > exit.transform().position().x;
    past = leftward ? at.x <= area->max.x : at.x >= area->min.x;
    return !past;
  });
  return past;
}

Sequence Player::DoubleTapDelay() {
  Show(doubleTapIcon, true);
  co_await WaitForSeconds{2.0f};
  Show(doubleTapIcon, false);
}

Sequence Player::IconDelay() {
  Show(holdIcon, true);
  co_await WaitForSeconds{2.0f};
  Show(holdIcon, false);
}

Sequence Player::SlowMo() {
  Clock& clock = world().clock();
  clock.SetTimeScale(kSlowMoScale);
  clock.SetFixedDeltaTime(kStepPerTimeScale * clock.timeScale());
  co_await WaitForSeconds{0.25f};
  clock.SetTimeScale(1);
}

Sequence Player::TrailDisable() {
  co_await WaitForSeconds{1.0f};
  if (trailRenderer) trailRenderer->SetEnabled(false);
}

}  // namespace tether
