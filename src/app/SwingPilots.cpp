#include "app/SwingPilots.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "grapple/Hook.h"
#include "grapple/RopeSetter.h"
#include "grapple/RopeSystem.h"
#include "grapple/SpiderRope.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/DistanceJoint2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Assets.h"
#include "player/Player.h"

namespace tether {

namespace {

constexpr int kMaxHoldFrames = 60 * 5;

// A hazard starts within `range` metres ahead, near the character's height or below it.
bool HazardAhead(const PilotSight& s, float range) {
  for (const Autopilot::Box& b : s.hazards) {
    if (b.max.x > s.p.x && b.min.x < s.p.x + range && b.min.y < s.p.y + 1.5f) return true;
  }
  return false;
}

bool OnGround(const PilotSight& s) { return std::abs(s.v.y) < 0.3f && s.v.x > 0; }

// --- The wrapping rope: hang from the rock ahead, climb to swing clear, let go on the way up --
class RopePilot final : public SwingPilot {
 public:
  explicit RopePilot(RopeSystem& rope) : rope_(&rope) {}

  void Think(Input& input, const PilotSight& s) override {
    world_ = &s.world;
    if (cooldown_ > 0) {
      --cooldown_;
      return;
    }
    if (!holding_) {
      SetAxis(input, 0);
      // Near the top of a jump, with a hazard below or ahead: hang from the rock ahead.
      if (OnGround(s) || s.v.y > 1.0f || !HazardAhead(s, 8.0f) || s.throwIsSafe(s.v, {}, 0)) return;
      Vec2 aim;
      if (!RockAhead(s, aim)) return;
      Press(input, aim);
      cooldown_ = 3;
      return;
    }
    ++framesHeld_;
    if (!rope_->attached()) {
      if (framesHeld_ <= lateFrames) return;  // the late press has not reached the rope yet
      // The rope missed or was dropped.
      Release(input);
      cooldown_ = 4;
      return;
    }
    const Vec2 pivot = rope_->positions().back();
    // Climbing on the way down and under the pivot swings the character higher, and lifts it
    // clear of what lies below.
    const bool clear = s.swingIsClear(0.8f);
    const bool wrapped = rope_->positions().size() > 1;
    SetAxis(input, (!clear || (!wrapped && s.p.x < pivot.x + 0.5f)) ? 1.0f : 0.0f);
    const bool rising = s.v.x > 1.0f && s.v.y > 0.5f && s.p.x > pivot.x;
    if ((rising && s.throwIsSafe(s.v, Grips(), 14.0f)) || framesHeld_ > kMaxHoldFrames) {
      SetAxis(input, 0);
      Release(input);
      cooldown_ = 6;
    }
  }

  void LetGo(Input& input) override {
    SwingPilot::LetGo(input);
    SetAxis(input, 0);
  }

 private:
  void SetAxis(Input& input, float value) {
    if (value == axis_) return;
    axis_ = value;
    input.QueueAxis("Vertical", value);
  }
  float axis_ = 0;
  // Where the rock ahead is: rocks are polygon colliders above the character.
  std::vector<Vec2> Grips() const {
    std::vector<Vec2> out;
    for (const PolygonCollider2D* poly : Rocks()) out.push_back(poly->transform().position().xy());
    return out;
  }
  std::vector<PolygonCollider2D*> Rocks() const {
    std::vector<PolygonCollider2D*> out;
    for (GameObject* o : world_->AllObjects()) {
      if (!o->activeInHierarchy()) continue;
      if (auto* poly = o->GetComponent<PolygonCollider2D>()) out.push_back(poly);
    }
    return out;
  }
  // The underside of the nearest rock ahead and above that the rope can reach.
  bool RockAhead(const PilotSight& s, Vec2& aim) const {
    float best = std::numeric_limits<float>::infinity();
    for (PolygonCollider2D* poly : Rocks()) {
      float minX = 1e9f, maxX = -1e9f, minY = 1e9f;
      for (Vec2 q : poly->points()) {
        const Vec2 w = poly->transform().TransformPoint(Vec3(q + poly->offset())).xy();
        minX = std::min(minX, w.x);
        maxX = std::max(maxX, w.x);
        minY = std::min(minY, w.y);
      }
      if (maxX - minX < 2.0f) continue;  // a peg to wrap on, too small to hang from
      const Vec2 target{(minX + maxX) * 0.5f, minY + 0.05f};
      const float ahead = target.x - s.p.x;
      if (ahead < 1.0f || target.y < s.p.y + 3.0f) continue;
      const float d = (target - s.p).Magnitude();
      if (d > rope_->ropeMaxCastDistance * 0.9f) continue;
      if (d < best) {
        best = d;
        aim = target;
      }
    }
    return best < std::numeric_limits<float>::infinity();
  }
  RopeSystem* rope_;
};

// --- The spider thread: tap a red target ahead when a hazard comes, cut the pull where the ----
// throw it leaves lands safely. The pull is a spring toward the tip, added once a frame and taken
// by the physics steps: how hard it pushes depends on the step length, which slow motions change
// for the rest of the run. So the pilot foresees each pull as the physics would play it now,
// and picks the moment to end it (a shot away from every target) from the whole range of moments
// whose throw lands clear, in the middle of it, where a little error costs nothing.
class SpiderPilot final : public SwingPilot {
 public:
  explicit SpiderPilot(SpiderRope& rope) : rope_(&rope) {}

  void Think(Input& input, const PilotSight& s) override {
    world_ = &s.world;
    if (holding_) {  // a tap: released on the next frame
      Release(input);
      return;
    }
    const Clock& clock = s.world.clock();
    targets_.clear();
    for (GameObject* o : world_->FindGameObjectsWithTag("RedPoint")) targets_.push_back(o->transform().position().xy());
    if (rope_->active() && rope_->pulling()) {
      const Vec2 tip = rope_->transform().position().xy();
      if (pullSeenAt_ < 0) {
        pullSeenAt_ = clock.time();
        // No moment foreseen: end it at the first one that turns out to land clear.
        const double at = Plan(s, s.p, s.v, tip, 0, rope_->stayTime);
        cutAt_ = at >= 0 ? at : pullSeenAt_;
      }
      const double now = clock.time();
      if (now < cutAt_) return;
      const double left = rope_->stayTime - (now - pullSeenAt_);
      if (left <= 0) return;
      // Two presses this close are a double tap, a dash with a full bar: the cut waits.
      if (now - lastPressAt_ <= Player::doubleClickTime + kPlanStep) return;
      if (!Lands(s, s.p, s.v)) {
        // The foreseen moment came out otherwise: look again from here.
        if (const double at = Plan(s, s.p, s.v, tip, 0, static_cast<float>(left)); at >= 0) cutAt_ = at;
        return;
      }
      // Straight up, where the tip flies on until it is out of reach; straight down onto the
      // ground when a target sits above, which the tip would touch and pull again.
      const bool targetAbove = std::any_of(targets_.begin(), targets_.end(), [&](Vec2 q) {
        return std::abs(q.x - s.p.x) < kClearOfTarget && q.y > s.p.y;
      });
      Press(input, s.p + Vec2{0, targetAbove ? -3.0f : 3.0f});
      lastPressAt_ = now;
      cutting_ = true;
      return;
    }
    pullSeenAt_ = -1;
    if (cooldown_ > 0) {
      --cooldown_;
      return;
    }
    if (rope_->active() && !cutting_) return;  // the thread is flying to a target: let it work
    const bool onGround = OnGround(s);
    const bool falling = s.v.y < -0.5f && !s.throwIsSafe(s.v, {}, 0);
    if (!(HazardAhead(s, kShotRange) && onGround) && !falling) return;
    std::vector<Vec2> targets = TargetsAhead(s);
    if (targets.empty()) return;
    // The first moment a shot is foreseen to land clear is the edge of the moments that do:
    // shoot a few frames into them, where the foresight's small errors do not matter.
    const bool lastMoment = onGround ? HazardAhead(s, 1.2f) : !s.swingIsClear(0.25f);
    for (Vec2 target : targets) {
      const Vec2 dir = (target - s.p).Normalized();
      const Vec2 tip = target - dir * kTipStop;
      const float flight = std::max(0.0f, ((tip - s.p).Magnitude() - 1.0f) / rope_->speed) + FrameSeconds(clock);
      if (Plan(s, s.p, s.v, tip, flight, rope_->stayTime) < 0) continue;
      if (target != streakTarget_) safeStreak_ = 0;
      streakTarget_ = target;
      if (++safeStreak_ < kSafeFrames && !lastMoment) return;
      Press(input, target);
      lastPressAt_ = clock.time();
      cutting_ = false;
      cooldown_ = 20;
      safeStreak_ = 0;
      return;
    }
    safeStreak_ = 0;
    // No pull foreseen lands clear: wait while there is time, else take the nearest target.
    if (lastMoment) {
      Press(input, targets.front());
      lastPressAt_ = clock.time();
      cutting_ = false;
      cooldown_ = 20;
    }
  }

 private:
  static constexpr float kTipStop = 0.6f;  // metres short of a target's centre where the tip stops
  static constexpr float kPlanStep = 1.0f / 60;
  static constexpr int kSafeFrames = 3;  // frames a shot must be foreseen clear before it is taken
  static constexpr float kClearOfTarget = 1.5f;  // metres aside a cut's shot passes a target
  static constexpr float kShotRange = 5.0f;  // metres before a hazard on the ground where shots are weighed
  static constexpr float kGroundContact = 0.1f;  // metres a rising character still runs on the ground
  static constexpr float kLandingRoom = 5.0f;  // metres of clear ground a landing leaves for the next shot

  // A throw that lands on ground with room for the next shot before a hazard.
  bool Lands(const PilotSight& s, Vec2 from, Vec2 velocity) const {
    return s.throwFromIsSafe(from, velocity, {}, 0, kLandingRoom);
  }

  static float FrameSeconds(const Clock& clock) {
    const float dt = clock.deltaTime();
    return dt > 0 ? dt : kPlanStep;
  }

  // The thread's pull on the character at `p` toward `tip`, averaged over a frame's physics: a
  // frame's force acts for one step, so a second of frames pushes step / frame times as hard.
  Vec2 Pull(const Clock& clock, Vec2 tip, Vec2 p) const {
    const Vec2 d = tip - p;
    const Vec2 f = (d.Normalized() * 0.25f + d * 0.75f) * rope_->pull_force;
    return f * (clock.fixedDeltaTime() / FrameSeconds(clock));
  }

  // A pull that starts `flight` seconds from now from `from` at `velocity` and lasts at most
  // `pull` seconds: the game time at which to end it (the pull's own end: no cut needed), or -1
  // when no moment to end it lands clear.
  double Plan(const PilotSight& s, Vec2 from, Vec2 velocity, Vec2 tip, float flight, float pull) {
    const Clock& clock = s.world.clock();
    PathPrediction ask;
    ask.seconds = flight + pull;
    ask.step = kPlanStep;
    ask.position = from;
    ask.velocity = velocity;
    ask.keepJoints = false;
    // Ground under the character holds its weight, and its run its pace, until the pull lifts
    // it clear.
    const bool grounded = OnGround(s) && from == s.p;
    const Vec2 weight = Physics2D::gravity() * (s.body.gravityScale() * s.body.mass());
    ask.force = [&](float t, Vec2 p) {
      Vec2 f = t < flight ? Vec2{} : Pull(clock, tip, p);
      if (grounded && p.y <= from.y + kGroundContact) f.x = 0;
      if (grounded && p.y <= from.y + 0.01f) f -= weight;
      return f;
    };
    const std::vector<Vec2> path = Physics2D::PredictPath(s.body, ask);
    const std::size_t first = std::max<std::size_t>(static_cast<std::size_t>(std::ceil(flight / kPlanStep)), 1);
    std::vector<bool>& lands = lands_;
    lands.assign(path.size(), false);
    for (std::size_t i = first; i < path.size(); i += 2) {
      if (s.touchesHazard(path[i])) break;  // the pull itself runs into a hazard
      lands[i] = Lands(s, path[i], (path[i] - path[i - 1]) / kPlanStep);  // the step's own velocity
    }
    // The longest run of moments whose throw lands clear, every other step; better one after
    // the pull has passed under the target, where its coin hangs.
    for (const bool underTarget : {true, false}) {
      std::size_t runStart = 0, runLength = 0, bestStart = 0, bestLength = 0;
      for (std::size_t i = first; i < path.size(); i += 2) {
        if (lands[i] && (!underTarget || path[i].x >= tip.x)) {
          if (runLength == 0) runStart = i;
          if (++runLength > bestLength) {
            bestLength = runLength;
            bestStart = runStart;
          }
        } else {
          runLength = 0;
        }
      }
      if (bestLength == 0) continue;
      const std::size_t middle = bestStart + (bestLength - 1);  // half the run: its steps are two apart
      return clock.time() + static_cast<double>(middle) * kPlanStep;
    }
    return -1;
  }

  std::vector<Vec2> TargetsAhead(const PilotSight& s) const {
    std::vector<Vec2> out;
    for (Vec2 q : targets_) {
      const float ahead = q.x - s.p.x;
      if (ahead >= 0.5f && ahead <= 12.0f) out.push_back(q);
    }
    std::sort(out.begin(), out.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
    return out;
  }

  SpiderRope* rope_;
  std::vector<Vec2> targets_;  // every red target, as this frame sees them
  std::vector<bool> lands_;    // Plan's: which moments of a foreseen pull leave a throw that lands
  double pullSeenAt_ = -1;  // game time at which the current pull was first seen
  double cutAt_ = 0;        // game time at which to end it
  bool cutting_ = false;    // the thread in flight is the shot that ended a pull
  double lastPressAt_ = -1e9;  // game time of the last press
  int safeStreak_ = 0;         // frames in a row a shot at streakTarget_ was foreseen to land clear
  Vec2 streakTarget_;
};

// --- The hinge hook: hold near a hinge in the air, let go on the way up ----------------------
class HingeHookPilot final : public SwingPilot {
 public:
  void Think(Input& input, const PilotSight& s) override {
    world_ = &s.world;
    if (cooldown_ > 0) {
      --cooldown_;
      if (holding_) ++framesHeld_;
      return;
    }
    std::vector<Vec2> hinges;
    for (GameObject* h : world_->FindGameObjectsWithTag("hinge")) {
      if (Hook::JointOf(*h)) hinges.push_back(h->transform().position().xy());
    }
    if (!holding_) {
      if (OnGround(s)) return;  // the pads throw the character up to the hinges
      for (Vec2 h : hinges) {
        const float d = (h - s.p).Magnitude();
        if (d < kReach && h.x > s.p.x - 0.5f && h.y > s.p.y - 0.5f && !s.throwIsSafe(s.v, {}, 0)) {
          Press(input, h);
          cooldown_ = 4;
          return;
        }
      }
      return;
    }
    ++framesHeld_;
    std::vector<Vec2> ahead;
    for (Vec2 h : hinges) {
      if (h.x > s.p.x + 1.0f) ahead.push_back(h);
    }
    const bool rising = s.v.x > 1.0f && s.v.y > 0.3f;
    if ((rising && s.throwIsSafe(s.v, ahead, kReach)) || framesHeld_ > kMaxHoldFrames) {
      Release(input);
      cooldown_ = 6;
    }
  }

 private:
  static constexpr float kReach = 4.5f;  // metres: a rigid arm longer than this swings too low
};

}  // namespace

std::unique_ptr<SwingPilot> SwingPilot::For(Player& player) {
  GameObject& o = *player.gameObject();
  if (auto* rope = o.GetComponent<RopeSystem>(); rope && rope->enabled()) return std::make_unique<RopePilot>(*rope);
  if (auto* hook = o.GetComponent<Hook>(); hook && hook->enabled()) return std::make_unique<HingeHookPilot>();
  if (auto* setter = o.GetComponent<RopeSetter>(); setter && setter->enabled() && setter->rope) {
    return std::make_unique<SpiderPilot>(*setter->rope.Get());
  }
  return nullptr;
}

void SwingPilot::LetGo(Input& input) {
  if (holding_) Release(input);
}

void SwingPilot::Press(Input& input, Vec2 worldPoint) {
  Vec2 screen = input.mousePosition();
  if (const Camera* cam = world_ ? Camera::MainOf(*world_) : nullptr) screen = cam->WorldToScreenPoint(Vec3(worldPoint)).xy();
  input.QueuePointer(true, screen);
  holding_ = true;
  framesHeld_ = 0;
}

void SwingPilot::Release(Input& input) {
  input.QueuePointer(false, input.mousePosition());
  holding_ = false;
}

}  // namespace tether
