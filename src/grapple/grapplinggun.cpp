/*
 * Hangs the character from a hinge while the pointer is held, by connecting its body to the
 * hinge's spring joint. Each frame Update runs up to four steps: Press picks the nearest hinge and
 * attaches, Hold draws the line, Wear counts down to the break, Release detaches and sets the
 * parting velocity. The steps share `_closest`, `_springJoint2D`, `clicked` and `Timer`; an empty
 * `_closest` makes Hold and Wear do nothing. Start must come first, since it fetches the body that
 * Press connects.
 */
#include "grapple/grapplinggun.h"

#include "camera/CameraShakeController.h"
#include "grapple/HookRules.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/LineRenderer.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/LevelFacts.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"
#include "player/Player.h"
#include "progress/Achievements.h"
#include "progress/GameplayController.h"

namespace tether {

Instance<grapplinggun> grapplinggun::instance;

namespace {
void EnableIfDisabled(SpriteRenderer* r) {
  if (r && !r->enabled()) r->SetEnabled(true);
}

SpriteRenderer* CrackSprite(GameObject& hinge, const char* child) {
  GameObject* c = hinge.FindChild(child);
  return c ? c->GetComponentInChildren<SpriteRenderer>() : nullptr;
}
}  // namespace

void grapplinggun::Start() {
  instance = this;
  // The level is settled before LevelStarted receives it below; without LevelFacts the value from
  // the scene data stands.
  if (LevelFacts::instance) Level = LevelFacts::Number();
  _rigidbody2D = GetComponent<Rigidbody2D>();
  _lineRenderer = GetComponent<LineRenderer>();
  if (_lineRenderer) _lineRenderer->SetPositionCount(0);
  Achievements::LevelStarted(world(), Level);
}

void grapplinggun::Update() {
  // Four steps in this order; on the frame of a press the pointer also counts as held.
  const Input& in = world().input();
  // With no player assigned the pointer counts as free; otherwise `canDash` takes it, which blocks
  // Press and Hold but not Release.
  const bool pointerFree = !(player && player->canDash);
  // Presses on the pause panel are the panel's: the hook takes none and time stays still.
  if (in.GetMouseButtonDown(0) && pointerFree && canPlay && !GameplayController::Paused()) Press();
  if (in.GetMouseButton(0) && pointerFree) Hold();
  // Wear follows Press, so the frame of a grab already uses up its own delta time.
  if (LevelFacts::HingesBreak() && clicked) Wear();
  // Not tied to `pointerFree`, `canPlay` or the pause, so a hold can end whatever has changed
  // since the press.
  if (in.GetMouseButtonUp(0)) Release();
}

Transform* grapplinggun::GetClosestHinge(const std::vector<GameObject*>& hinges) const {
  std::vector<Vec3> positions;
  positions.reserve(hinges.size());
  // Positions keep the order of `hinges`, so the index found below fits both lists; the pointers
  // must not be null.
  for (const GameObject* h : hinges) positions.push_back(h->transform().position());
  const int best = hook::ClosestHingeIndex(positions, transform().position());
  // A negative index means no hinge and must be caught before the cast, which would turn it into a
  // huge one.
  return best < 0 ? nullptr : &hinges[static_cast<std::size_t>(best)]->transform();
}

void grapplinggun::Press() {
  // In slow motion a press brings time back to normal (a paused game takes no presses).
  world().clock().SetTimeScale(1);
  // Played before the search, so a press that finds no hinge still sounds.
  if (hookSound && !(pausePanel && pausePanel->activeSelf())) hookSound->Play();

  Transform* nearest = GetClosestHinge(world().FindGameObjectsWithTag("hinge"));
  _closest = nearest ? &nearest->gameObject() : nullptr;
  if (!_closest) return;  // no hinge: nothing is grabbed

  _springJoint2D = _closest->GetComponent<SpringJoint2D>();
  if (_springJoint2D) _springJoint2D->SetConnectedBody(_rigidbody2D.Get());
  // Hold writes points 0 and 1 later in this same frame, so both must exist by then.
  if (_lineRenderer) _lineRenderer->SetPositionCount(2);
  if (an) an->SetTrigger("idle");
  sr = _closest->GetComponent<SpriteRenderer>();
  EnableIfDisabled(sr.Get());
  // Black along the whole trail, with alpha running from 1 at its start to 0 at its end.
  if (trailRenderer) {
    constexpr Color kBlack{0, 0, 0, 1};
    Gradient gradient;
    gradient.SetKeys({{kBlack, 0.0f}, {kBlack, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    trailRenderer->colorGradient = gradient;
  }
  clicked = true;
  if (GameplayController::instance) GameplayController::instance->playerScore += hook::kScorePerGrab;
  Achievements::Swung(world());
}

void grapplinggun::Hold() {
  // Nothing to draw before the first grab or after the hinge broke.
  if (!_closest) return;
  if (_lineRenderer) {
    _lineRenderer->SetPosition(0, transform().position());
    _lineRenderer->SetPosition(1, _closest->transform().position());
  }
  clicked = true;
}

void grapplinggun::Wear() {
  if (!_closest) return;  // broken already
  GameObject& hinge = *_closest.Get();
  // Looked up afresh each frame, so the crack sprites belong to the hinge now held; a missing
  // child gives null, which the checks below allow for.
  srF = CrackSprite(hinge, "First");
  srS = CrackSprite(hinge, "Second");
  const hook::Wear w = hook::StepWear(Timer, world().clock().deltaTime());
  // What is left carries over to the next frame, until Release refills it.
  Timer = w.timer;
  if (w.showFirst) EnableIfDisabled(srF.Get());
  if (w.showSecond) EnableIfDisabled(srS.Get());
  if (!w.breaks) return;

  if (Player::instance) AudioSource::PlayClipAtPoint(Player::instance->explosionSound, transform().position());
  if (CameraShakeController::instance) CameraShakeController::instance->StartShake(0.2f, 0.2f);
  if (!effect.empty()) world().Instantiate(effect.name, hinge.transform().position());
  // Nothing turns the line back on: later grabs in this scene draw no line.
  if (_lineRenderer) _lineRenderer->SetEnabled(false);
  // Destruction waits for the end of the frame, so the sprites are switched off here to vanish at
  // once.
  srchildren = hinge.GetComponentInChildren<SpriteRenderer>();
  if (srchildren && srchildren->enabled()) srchildren->SetEnabled(false);
  if (srF) srF->SetEnabled(false);
  if (srS) srS->SetEnabled(false);
  // The spring goes with the hinge and the character falls free.
  world().Destroy(&hinge);
}

// A joint never grabbed differs from one destroyed with its hinge: IsMissing tells the second case
// apart, so letting go after a break still clears the line, sets the release velocity and refills
// the timer.
void grapplinggun::Release() {
  // Before the first grab of the scene there is no joint and a release changes nothing.
  if (!_springJoint2D && !_springJoint2D.IsMissing()) return;
  if (_lineRenderer) _lineRenderer->SetPositionCount(0);
  if (_springJoint2D) _springJoint2D->SetConnectedBody(nullptr);
  if (_closest) {
    sr = _closest->GetComponent<SpriteRenderer>();
    if (sr && sr->enabled()) sr->SetEnabled(false);
  }
  if (player && player->rg) {
    Rigidbody2D& body = *player->rg.Get();
    // The result replaces the velocity outright instead of acting as a force, so the body's mass
    // plays no part.
    body.SetVelocity(hook::ReleaseVelocity(body.velocity(), player->right, player->left, force, stopmvt, Xforce));
  }
  // The refill is this constant, not the `Timer` of the scene data, which therefore counts only
  // until the first release.
  Timer = hook::kFullTimer;
  clicked = false;
}

TETHER_REGISTER(grapplinggun, "grapplinggun",
    .About("A hinge is an object tagged \"hinge\" with a SpringJoint2D and a SpriteRenderer; where hinges "
           "break it has active children \"First\" and \"Second\" whose SpriteRenderers start disabled.")
    .State("_rigidbody2D", &grapplinggun::_rigidbody2D)
    .State("_lineRenderer", &grapplinggun::_lineRenderer)
    .State("_closest", &grapplinggun::_closest)
    .State("_springJoint2D", &grapplinggun::_springJoint2D)
    .Field("trailRenderer", &grapplinggun::trailRenderer)
    .Field("player", &grapplinggun::player)
    .State("sr", &grapplinggun::sr)
    .State("srchildren", &grapplinggun::srchildren)
    .State("srF", &grapplinggun::srF)
    .State("srS", &grapplinggun::srS)
    .Field("an", &grapplinggun::an)
    .Field("Xforce", &grapplinggun::Xforce)
    .Doc("release speed, world units/s")
    .Field("Timer", &grapplinggun::Timer)
    .Doc("seconds a held hinge lasts where hinges break")
    .Field("Level", &grapplinggun::Level)
    .Doc("the 1-based level of the scene; the scene's LevelFacts set it at start")
    .Field("clicked", &grapplinggun::clicked)
    .Field("effect", &grapplinggun::effect)
    .Doc("template spawned where a hinge breaks")
    .Field("stopmvt", &grapplinggun::stopmvt)
    .Field("canPlay", &grapplinggun::canPlay)
    .Doc("presses are taken from the start")
    .Field("hookSound", &grapplinggun::hookSound)
    .Field("pausePanel", &grapplinggun::pausePanel)
    .Field("force", &grapplinggun::force));

}  // namespace tether
