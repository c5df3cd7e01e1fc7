#include "app/Autopilot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <limits>

#include "grapple/grapplinggun.h"
#include "level_objects/BigCoin.h"
#include "level_objects/Chain.h"
#include "level_objects/CircleBlade.h"
#include "level_objects/Hammer.h"
#include "level_objects/Enemy.h"
#include "level_objects/FSpike.h"
#include "level_objects/FireFlies.h"
#include "level_objects/Spike.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/Button.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/input/Input.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/core/World.h"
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

// A mover is dangerous wherever it can be: a hammer over its whole swing, a blade over its
// whole track. Seen that way it stands still, and a throw that avoids it is safe at any time.
void AddSweep(GameObject& o, std::vector<Autopilot::Box>& out) {
  std::vector<Autopilot::Box> now;
  AddBounds(o, now);
  for (GameObject* a = &o; a; a = a->parent()) {
    if (auto* hammer = a->GetComponent<Hammer>()) {
      const Vec2 pivot = a->transform().position().xy();
      const float current = a->transform().rotation();
      for (const Autopilot::Box& b : now) {
        Autopilot::Box sweep = b;
        for (int i = 0; i <= 12; ++i) {
          const float angle = hammer->minZ + (hammer->maxZ - hammer->minZ) * static_cast<float>(i) / 12.0f;
          for (Vec2 c : {b.min, b.max, Vec2{b.min.x, b.max.y}, Vec2{b.max.x, b.min.y}}) {
            Expand(sweep, Vec3(pivot + Rotate(c - pivot, angle - current)));
          }
        }
        out.push_back(sweep);
      }
      return;
    }
    if (auto* blade = a->GetComponent<CircleBlade>(); blade && blade->pointA && blade->pointB) {
      const Vec2 here = a->transform().position().xy();
      for (const Autopilot::Box& b : now) {
        Autopilot::Box sweep = b;
        for (GameObject* end : {blade->pointA.Get(), blade->pointB.Get()}) {
          const Vec2 d = end->transform().position().xy() - here;
          Expand(sweep, Vec3(b.min + d));
          Expand(sweep, Vec3(b.max + d));
        }
        out.push_back(sweep);
      }
      return;
    }
  }
  out.insert(out.end(), now.begin(), now.end());
}

}  // namespace

std::vector<Autopilot::Box> Autopilot::Hazards() const {
  std::vector<Box> out;
  for (GameObject* o : world_.AllObjects()) {
    if (!o->activeInHierarchy()) continue;
    if (o->GetComponent<Spike>() || o->GetComponent<Chain>() || o->GetComponent<FSpike>() ||
        o->GetComponent<Enemy>()) {
      AddSweep(*o, out);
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

namespace {
// Where the character goes while it hangs on a hinge: a damped spring toward the hinge plus
// gravity, the way the physics treats it. Returns false when the path meets a hazard within
// `seconds`.
bool SwingIsClear(Vec2 p, Vec2 v, Vec2 hinge, const SpringJoint2D& spring, float mass, float gravity,
                  const std::vector<Autopilot::Box>& hazards, float seconds) {
  const float omega = 2.0f * 3.14159265f * spring.frequency();
  const float k = mass * omega * omega, c = 2.0f * mass * spring.dampingRatio() * omega;
  constexpr float dt = 1.0f / 120.0f;
  for (float t = 0; t < seconds; t += dt) {
    const Vec2 d = p - hinge;
    const float len = d.Magnitude();
    Vec2 a{0, -gravity};
    if (len > 1e-4f) {
      const Vec2 n = d / len;
      const float stretch = len - spring.distance();
      a -= n * ((k * stretch + c * Vec2::Dot(v, n)) / mass);
    }
    v += a * dt;
    p += v * dt;
    for (const Autopilot::Box& b : hazards) {
      if (b.Contains(p, kBodyMargin)) return false;
    }
  }
  return true;
}
}  // namespace

bool Autopilot::ClickContinue(Input& input) {
  GameplayController* gc = GameplayController::instance.Get();
  if (!gc || !gc->levelFinishedPanel || !gc->levelFinishedPanel->activeInHierarchy()) {
    clickStage_ = 0;
    panelSeenAt_ = -1;
    return false;
  }
  if (clickStage_ == 0) {
    // A player reads the score first: wait a second of real time after the panel shows.
    if (panelSeenAt_ < 0) panelSeenAt_ = world_.clock().realtimeSinceStartup();
    if (world_.clock().realtimeSinceStartup() - panelSeenAt_ < 1.0) return true;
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
  if (trace_ && world_.frame() % traceEvery_ == 0) {
    std::fprintf(stderr, "autopilot f%llu p(%.2f %.2f) v(%.2f %.2f) hold %d mana %.0f ts %.2f\n",
                 static_cast<unsigned long long>(world_.frame()), p.x, p.y, v.x, v.y, holding_ ? 1 : 0,
                 player->manaBar ? player->manaBar->mana.manaAmount : -1.0f, world_.clock().timeScale());
  }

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
  // If the coin is gone and the character stopped short of the end ground, dash on.
  if (FireFlies* ff = world_.FindObjectOfType<FireFlies>(); ff && ff->startBigCoinMovement && !player->lvlf) {
    if (holding_) Release(input);
    const bool full = player->manaBar && player->manaBar->mana.manaAmount >= 100.0f;
    const bool coinShown = ff->bigCoin && ff->bigCoin->activeInHierarchy();
    bool dash = false;
    if (coinShown) {
      const Vec2 coin = ff->bigCoin->transform().position().xy();
      const bool facingLeft = player->sr && player->sr->flipX;
      const float ahead = facingLeft ? p.x - coin.x : coin.x - p.x;
      dash = ahead > 0 && ahead < kDashReach && std::abs(coin.y - p.y) < 0.8f;
    } else {
      dash = std::abs(v.x) < 0.2f;
    }
    if (full && dash) {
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
    if (const SpringJoint2D* spring = held->GetComponent<SpringJoint2D>();
        spring && !SwingIsClear(p, v, h, *spring, body.mass(), gravity, hazards, 0.3f)) {
      Release(input);  // the swing runs into a hazard: let go and fly instead
      cooldown_ = 8;
      return;
    }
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
  GameObject* target = nullptr;
  for (GameObject* o : world_.FindGameObjectsWithTag("hinge")) {
    if (o->transform().position().xy() == h) { target = o; break; }
  }
  const SpringJoint2D* spring = target ? target->GetComponent<SpringJoint2D>() : nullptr;
  const bool swingClear = !spring || SwingIsClear(p, v, h, *spring, body.mass(), gravity, hazards, 1.0f);
  if (ahead && inReach && swingClear && (airborne || dangerAhead)) {
    Press(input, centre);
    cooldown_ = 6;
  }
}

}  // namespace tether
