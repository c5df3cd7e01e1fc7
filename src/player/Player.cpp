/*
 * Runs the character's frame, physics step and death. Start finds the colliders and calls the
 * power-up button methods; Update then takes the dash step, the late exit check, the x bounds and
 * the jetpack in that order, while FixedUpdate sets the run velocity on the ground. These steps
 * share flags with the contact rules: touching EndGroundDetect sets canGo and lvlf, which here
 * lifts the bounds and starts the exit check. Damage destroys the object once no lives are left,
 * and the table at the end registers fields, state and operations by name.
 */
#include "player/Player.h"

#include "camera/CameraShakeController.h"
#include "grapple/grapplinggun.h"
#include "platform/input/Haptics.h"
#include "platform/system/Analytics.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/physics/Collider2D.h"
#include "platform/core/GameObject.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/LevelFacts.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"
#include "player/Ghost.h"
#include "player/ManaBar.h"
#include "player/PlayerRules.h"
#include "progress/GameplayController.h"

namespace tether {

Instance<Player> Player::instance;

namespace {
// Does nothing for an unset or vanished object, so callers need no check of their own.
void Show(const Ref<GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}
}  // namespace

void Player::Start() {
  instance = this;
  world().clock().SetTimeScale(1);
  // The ground probe may sit on a child object, whereas bcl is taken from the character's own
  // object. Either may be missing; FixedUpdate checks cl before using it.
  cl = gameObject()->GetComponentInChildren<Collider2D>();
  bcl = GetComponent<BoxCollider2D>();
  dashTime = startDashTime;
  Analytics::Initialize();  // switched on only: the game sends no events
  ShieldB();
  JetPackB();
  DisappearB();
  ULTB();
}

void Player::Update() {
  Dash();
  // The exit's contact begins once: a character that was already in it, or carried past it and
  // off the end ground by dashes, when Continue opened it still leaves the level.
  if (lvlf && !exitTaken_ && GameplayController::instance && GameplayController::instance->canGo && AtOrPastExit()) {
    // LeaveThroughExit sets exitTaken_ before it calls NextLevel, so this branch is not entered
    // again. The cheap flags come first in the condition, which keeps the walk over the exits for
    // finished levels whose exit is open.
    LeaveThroughExit();
  }

  // This is the character's own canGo, set at EndGroundDetect, not the controller's canGo that
  // opens the exit. Until it is set, the position is written back inside minX to maxX each frame,
  // after the dash step.
  if (!canGo) transform().SetPosition(playerRules::ClampToBounds(transform().position(), minX, maxX));

  // Runs every frame the timer is out, not only the frame it runs out: a spent jetpack (or a
  // scene without one) keeps the trail on and gravity normal.
  if (jetpackTimer <= 0) EndJetpackFlight();
  // The end check above runs before this countdown, so a flight is wound up one Update after its
  // time runs out. With 0.01 s left and a 0.016 s frame the timer drops to -0.006, the climb below
  // is skipped, and the next Update calls EndJetpackFlight.
  if (startJetpack) {
    canDash = true;
    jetpackTimer -= world().clock().deltaTime();
  }
  if (jetpackTimer > 0 && startJetpack) ActivateJetPackUP();
}

// Repeated calls are expected: startJetpack limits the canDash release and the sound stop to a
// flight that was really running, and the remaining lines only set the same resting state again.
void Player::EndJetpackFlight() {
  // A flight longer than the hook's 5 s pause would leave the hook off for the rest of the
  // level: it comes back when the flight ends, once the pause is over.
  if (startJetpack && hookOffOver) canDash = false;
  // The jet's roar loops while it flies and stops with the flight.
  if (startJetpack && jetsound) jetsound->Stop();
  // Cleared only after both checks above have read it; clearing it earlier would skip the canDash
  // release and leave the sound playing.
  startJetpack = false;
  // While the character is gone the disappear power owns gravity and the trail.
  if (!gone) {
    // Since this repeats while the timer is out, a different gravity scale set elsewhere lasts
    // only until the next Update, unless gone is set.
    if (rg) rg->SetGravityScale(1);
    if (trailRenderer) trailRenderer->SetEnabled(true);
  }
  Show(jetpack, false);
  Show(fJetpack, false);
  Show(jetpackB, false);
}

// The run velocity is given only while the probe touches the Ground layer, so in the air this step
// leaves the body's motion alone. The vertical part is passed through unchanged, which keeps a
// jump velocity set by a contact from being wiped out while the probe still touches.
void Player::FixedUpdate() {
  if (isDead || !cl || !rg) return;
  if (cl->IsTouchingLayers(LayerMask::GetMask({"Ground"}))) {
    rg->SetFreezeRotation(true);
    // The run ignores the facing: a flipped character still runs at +speed.
    rg->SetVelocity({speed, rg->velocity().y});
  }
}

// The caller must take the life first: with one life still left this returns without any effect,
// and with zero the character dies. Without a controller there are no lives to count, so the blow
// is final.
void Player::Damage() {
  if (GameplayController::instance && GameplayController::instance->playerLives > 0) return;
  // The double-tap hint is hidden here only in a tutorial level with an exactly full bar;
  // otherwise it is left as it was.
  if (manaBar && dash::IsFull(manaBar->mana.manaAmount) && LevelFacts::Tutorial()) {
    Show(doubleTapIcon, false);
  }
  const Vec3 at = transform().position();
  AudioSource::PlayClipAtPoint(hurtSound, at);
  SpawnAt(deathEffect, at);
  Shake(0.3f, 0.3f);
  Haptics::Of(world()).Rumble(world(), deathRumble, deathRumbleTime, "death");
  // Destruction comes last because the steps above still read this component's sounds, effects and
  // rumble settings.
  world().Destroy(gameObject());
}

// Clearing isDead does not move the body by itself; the next FixedUpdate that finds the probe on
// the ground gives the speed again.
void Player::CanRun() {
  isDead = false;
  if (an) an->SetTrigger("run");
  world().clock().SetTimeScale(1);
}

void Player::Shake(float lengh, float power) const {
  if (CameraShakeController::instance) CameraShakeController::instance->StartShake(lengh, power);
}

// An empty template spawns nothing, so a scene may leave an effect unset. The rotation defaults to
// 0; the Fallen Spike contact passes 180.
void Player::SpawnAt(const TemplateRef& what, Vec3 at, float rotation) const {
  if (!what.empty()) world().Instantiate(what.name, at, rotation);
}

// doubleClickTime is a static constant with no member pointer to register, so a function returns
// it. Private members such as dashTime and gone can be named here because Player befriends its
// Registration.
TETHER_REGISTER(Player, "Player",
    .StateFn("doubleClickTime", [](const Player&) { return Player::doubleClickTime; })
    .Doc("longest gap of a double tap, seconds")
    .Field("isUlt", &Player::isUlt)
    .Field("speed", &Player::speed)
    .Doc("ground run velocity, world units/s")
    .Field("rg", &Player::rg)
    .Field("jumpForce", &Player::jumpForce)
    .Doc("vertical velocity of a \"jumper\", world units/s")
    .Field("an", &Player::an)
    .State("cl", &Player::cl)
    .Field("dashSpeed", &Player::dashSpeed)
    .Doc("world units/s")
    .State("dashTime", &Player::dashTime)
    .Field("startDashTime", &Player::startDashTime)
    .Doc("length of a dash, seconds")
    .State("direction", &Player::direction)
    .Field("trailRenderer", &Player::trailRenderer)
    .Field("lastClickTime", &Player::lastClickTime)
    .Field("dashEffect", &Player::dashEffect)
    .Field("manaBar", &Player::manaBar)
    .Field("dashBarCompleted", &Player::dashBarCompleted)
    .Field("canDash", &Player::canDash)
    .Field("sr", &Player::sr)
    .Field("XgroundJumpingForce", &Player::XgroundJumpingForce)
    .Doc("\"Jumping Ground\" velocity, world units/s")
    .Field("YgroundJumpingForce", &Player::YgroundJumpingForce)
    .Doc("world units/s")
    .Field("isDead", &Player::isDead)
    .Field("jumpEffect", &Player::jumpEffect)
    .Field("minX", &Player::minX)
    .Doc("allowed x range while canGo is clear, world units")
    .Field("maxX", &Player::maxX)
    .Doc("world units")
    .Field("canGo", &Player::canGo)
    .Field("deathEffect", &Player::deathEffect)
    .Field("megaDash", &Player::megaDash)
    .Field("isShield", &Player::isShield)
    .Field("shield", &Player::shield)
    .Field("jetpackTimer", &Player::jetpackTimer)
    .Doc("jetpack time left, seconds")
    .Field("Yincriment", &Player::Yincriment)
    .Doc("jetpack climb, world units per frame")
    .Field("maxY", &Player::maxY)
    .Doc("the jetpack climbs only below this height, world units")
    .Field("startJetpack", &Player::startJetpack)
    .Field("jetpack", &Player::jetpack)
    .Field("fJetpack", &Player::fJetpack)
    .Field("jetpackB", &Player::jetpackB)
    .Field("Xdisappear", &Player::Xdisappear)
    .Doc("length of the disappear jump, world units")
    .Field("ghost", &Player::ghost)
    .Field("camera", &Player::camera)
    .Field("stopDash", &Player::stopDash)
    .Field("grapplinggun", &Player::grapplinggun)
    .Field("right", &Player::right)
    .Field("left", &Player::left)
    .Field("lvlf", &Player::lvlf)
    .Field("dashSound", &Player::dashSound)
    .Field("jumpSound", &Player::jumpSound)
    .Field("bigCoinSource", &Player::bigCoinSource)
    .Field("jetsound", &Player::jetsound)
    .Field("df", &Player::df)
    .Field("ultsound", &Player::ultsound)
    .Field("bbg", &Player::bbg)
    .Field("hurtSound", &Player::hurtSound)
    .Field("bigCoinSound", &Player::bigCoinSound)
    .Field("explosionSound", &Player::explosionSound)
    .Field("deathRumble", &Player::deathRumble)
    .Doc("rumble strength on death, 0..1")
    .Field("deathRumbleTime", &Player::deathRumbleTime)
    .Doc("seconds")
    .Field("dashRumble", &Player::dashRumble)
    .Doc("rumble strength of a dash, 0..1")
    .Field("dashRumbleTime", &Player::dashRumbleTime)
    .Doc("seconds")
    .Field("bigCoinRumble", &Player::bigCoinRumble)
    .Doc("rumble strength of the big coin, 0..1")
    .Field("bigCoinRumbleTime", &Player::bigCoinRumbleTime)
    .Doc("seconds")
    .Field("holdIcon", &Player::holdIcon)
    .Field("doubleTapIcon", &Player::doubleTapIcon)
    .Field("shieldogbj", &Player::shieldogbj)
    .Field("disappearobj", &Player::disappearobj)
    .Field("jetpackobj", &Player::jetpackobj)
    .Field("ultobj", &Player::ultobj)
    .Field("fSpike", &Player::fSpike)
    .Field("ult", &Player::ult)
    .Field("blackBG", &Player::blackBG)
    .Field("flipb", &Player::flipb)
    .Field("pp", &Player::pp)
    .Field("pauseB", &Player::pauseB)
    .Field("coinsB", &Player::coinsB)
    .State("bcl", &Player::bcl)
    .State("gone", &Player::gone)
    .State("hookOffOver", &Player::hookOffOver)
    .Field("objects", &Player::objects)
    .Field("Eobjects", &Player::Eobjects)
    .Operation("Damage", &Player::Damage)
    .Operation("CanRun", &Player::CanRun)
    .Operation("DontDash", &Player::DontDash)
    .Operation("CanDash", &Player::CanDash)
    .Operation("ShieldB", &Player::ShieldB)
    .Operation("JetPackB", &Player::JetPackB)
    .Operation("DisappearB", &Player::DisappearB)
    .Operation("ULTB", &Player::ULTB)
    .Operation("ActivateShield", &Player::ActivateShield)
    .Operation("Jetpack", &Player::Jetpack)
    .Operation("AcivateDisappearEffect", &Player::AcivateDisappearEffect)
    .Operation("ULT", &Player::ULT));

}  // namespace tether
