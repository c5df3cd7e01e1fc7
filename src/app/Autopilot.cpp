#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "grapple/grapplinggun.h"
#include "level_objects/BigCoin.h"
#include "level_objects/Chain.h"
#include "level_objects/Enemy.h"
#include "level_objects/FSpike.h"
#include "level_objects/FireFlies.h"
#include "level_objects/Spike.h"
#include "platform/BoxCollider2D.h"
#include "platform/Button.h"
#include "platform/CircleCollider2D.h"
#include "platform/Input.h"
#include "platform/LayerMask.h"
#include "platform/Physics2D.h"
#include "platform/PolygonCollider2D.h"
#include "platform/Rigidbody2D.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "player/ManaBar.h"
#include "player/Player.h"
#include "progress/GameplayController.h"

namespace tether {

namespace {

constexpr float kGrabRange = 11.0f;     // metres: hinges farther than this are not worth a press
constexpr float kBodyMargin = 0.55f;    // the character's half size plus a little room
constexpr float kDashReach = 7.0f;      // metres ahead that a dash covers comfortably
constexpr int kMaxHoldFrames = 60 * 6;  // let go after six seconds whatever happens

void Expand(Autopilot::Box& b, Vec3 p) {
  b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
  b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
}

// The world-space bounds of every collider on a hazard's object and its children.
void AddBounds(GameObject& o, std::vector<Autopilot::Box>& out) {
  const Transform& t = o.transform();
  const float inf = std::numeric_limits<float>::infinity();
  for (auto* box : o.GetComponentsInChildren<BoxCollider2D>()) {
    const Transform& bt = box->transform();
    Autopilot::Box b{{inf, inf}, {-inf, -inf}};
    const Vec2 h = box->size() * 0.5f, c = box->offset();
    for (Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}}) {
      Expand(b, bt.TransformPoint(Vec3(c + corner)));
    }
    out.push_back(b);
  }
  for (auto* circle : o.GetComponentsInChildren<CircleCollider2D>()) {
    const Transform& ct = circle->transform();
    const Vec3 s = ct.lossyScale();
    const float r = circle->radius() * std::max(std::abs(s.x), std::abs(s.y));
    const Vec3 c = ct.TransformPoint(Vec3(circle->offset()));
    out.push_back({{c.x - r, c.y - r}, {c.x + r, c.y + r}});
  }
  for (auto* poly : o.GetComponentsInChildren<PolygonCollider2D>()) {
    Autopilot::Box b{{inf, inf}, {-inf, -inf}};
    for (Vec2 p : poly->points()) Expand(b, poly->transform().TransformPoint(Vec3(p + poly->offset())));
    if (!poly->points().empty()) out.push_back(b);
  }
  (void)t;
}

}  // namespace

std::vector<Autopilot::Box> Autopilot::Hazards() const {
  std::vector<Box> out;
  for (GameObject* o : world_.AllObjects()) {
    if (!o->activeInHierarchy()) continue;
    if (o->GetComponent<Spike>() || o->GetComponent<Chain>() || o->GetComponent<FSpike>() ||
        o->GetComponent<Enemy>()) {
      AddBounds(*o, out);
    }
  }
  return out;
}

void Autopilot::Press(Input& input, Vec2 at) {
  input.QueuePointer(true, at);
  holding_ = true;
  framesHeld_ = 0;
}

void Autopilot::Release(Input& input) {
  input.QueuePointer(false, input.mousePosition());
  holding_ = false;
}

bool Autopilot::ThrowIsSafe(Vec2 from, Vec2 v, float gravity, const std::vector<Box>& hazards,
                            const std::vector<Vec2>& hinges, float grabRange) const {
  const int ground = LayerMask::GetMask({"Ground"});
  Vec2 p = from;
  constexpr float dt = 1.0f / 60.0f;
  for (int i = 0; i < 60 * 4; ++i) {
    const Vec2 next = p + v * dt;
    v.y -= gravity * dt;
    for (const Box& b : hazards) {
      if (b.Contains(next, kBodyMargin)) return false;
    }
    // Landing on ground is safe when no hazard sits where the run continues.
    if (v.y < 0 && Physics2D::Raycast(p, next - p, (next - p).Magnitude() + kBodyMargin, ground)) {
      for (const Box& b : hazards) {
        if (b.max.x > next.x && b.min.x < next.x + 2.0f && b.max.y > next.y - 1.0f && b.min.y < next.y + 1.5f) {
          return false;
        }
      }
      return true;
    }
    // Falling into the reach of a hinge ahead is safe: the next press catches it.
    if (v.y < 0 && i > 20) {
      for (Vec2 h : hinges) {
        if (h.x > next.x + 0.5f && h.y > next.y + 1.0f && (h - next).Magnitude() < grabRange * 0.8f) return true;
      }
    }
    p = next;
    if (p.y < -30) return false;  // nothing below: a fall out of the level
  }
  return false;
}

bool Autopilot::ClickContinue(Input& input) {
  GameplayController* gc = GameplayController::instance.Get();
  if (!gc || !gc->levelFinishedPanel || !gc->levelFinishedPanel->activeInHierarchy()) {
    clickStage_ = 0;
    return false;
  }
  if (clickStage_ == 0) {
    // The panel's own buttons: take the one that continues (its action banks the coins).
    for (Button* b : gc->levelFinishedPanel->GetComponentsInChildren<Button>()) {
      if (!b->interactable) continue;
      bool continues = false;
      for (const auto& binding : b->onClick) continues = continues || binding.operation == "PerfectPanelDisable";
      if (continues && locate_(*b->gameObject(), clickAt_)) {
        if (holding_) Release(input);
        input.QueuePointer(true, clickAt_);
        clickStage_ = 1;
        return true;
      }
    }
    return false;
  }
  if (clickStage_ == 1) {
    input.QueuePointer(false, clickAt_);
    clickStage_ = 2;
  }
  return true;
}

void Autopilot::Think(Input& input, Vec2 screenSize) {
  if (world_.activeSceneIndex() != lastScene_) {
    lastScene_ = world_.activeSceneIndex();
    holding_ = false;
    tapStage_ = clickStage_ = cooldown_ = 0;
  }
  const Vec2 centre = screenSize * 0.5f;
  if (ClickContinue(input)) return;

  Player* player = Player::instance.Get();
  grapplinggun* hook = grapplinggun::instance.Get();
  if (!player || !hook || !player->rg) {
    if (holding_) Release(input);
    return;
  }
  Rigidbody2D& body = *player->rg.Get();
  const Vec2 p = body.position();
  const Vec2 v = body.velocity();

  // A double tap in progress: down, up, down, up on consecutive frames.
  if (tapStage_ > 0) {
    if (tapStage_ == 1 || tapStage_ == 3) input.QueuePointer(false, centre);
    else input.QueuePointer(true, centre);
    tapStage_ = tapStage_ == 3 ? 0 : tapStage_ + 1;
    return;
  }
  if (cooldown_ > 0) {
    --cooldown_;
    if (holding_) ++framesHeld_;
    return;
  }

  // The finish: dash into the big coin once the bar is full and the coin is in reach.
  for (FireFlies* ff : {world_.FindObjectOfType<FireFlies>()}) {
    if (!ff || !ff->startBigCoinMovement || !ff->bigCoin || !ff->bigCoin->activeInHierarchy()) continue;
    if (holding_) Release(input);
    const Vec2 coin = ff->bigCoin->transform().position().xy();
    const bool facingLeft = player->sr && player->sr->flipX;
    const float ahead = facingLeft ? p.x - coin.x : coin.x - p.x;
    const bool full = player->manaBar && player->manaBar->mana.manaAmount >= 100.0f;
    if (full && ahead > 0 && ahead < kDashReach && std::abs(coin.y - p.y) < 0.8f) {
      input.QueuePointer(true, centre);
      tapStage_ = 1;
    }
    return;
  }

  std::vector<Vec2> hinges;
  for (GameObject* h : world_.FindGameObjectsWithTag("hinge")) hinges.push_back(h->transform().position().xy());
  const float gravity = -Physics2D::gravity().y * body.gravityScale();
  const std::vector<Box> hazards = Hazards();

  if (holding_) {
    ++framesHeld_;
    const GameObject* held = hook->_closest.Get();
    if (!held) {  // the hinge broke
      Release(input);
      cooldown_ = 5;
      return;
    }
    const Vec2 h = held->transform().position().xy();
    const Vec2 throwV{player->left ? -hook->Xforce : (player->right ? hook->Xforce : v.x), v.y};
    const bool pastHinge = p.x > h.x + 0.3f && v.x > 0;
    if ((pastHinge && ThrowIsSafe(p, throwV, gravity, hazards, hinges, kGrabRange)) || framesHeld_ > kMaxHoldFrames) {
      Release(input);
      cooldown_ = 8;
    }
    return;
  }

  if (player->canDash || !hook->canPlay) return;
  // The hinge the hook would take: the nearest one.
  const Vec2* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (const Vec2& h : hinges) {
    const float d = (h - p).SqrMagnitude();
    if (d < best) { best = d; nearest = &h; }
  }
  if (!nearest) return;
  const Vec2 h = *nearest;
  const bool ahead = h.x > p.x - 0.5f && h.y > p.y + 0.5f;
  const bool inReach = std::sqrt(best) < kGrabRange;
  const bool airborne = std::abs(v.y) > 0.6f;
  bool dangerAhead = false;
  for (const Box& b : hazards) {
    if (b.min.x > p.x && b.min.x < p.x + 7.0f && b.min.y < p.y + 2.0f) dangerAhead = true;
  }
  if (ahead && inReach && (airborne || dangerAhead)) {
    Press(input, centre);
    cooldown_ = 6;
  }
}

}  // namespace tether
