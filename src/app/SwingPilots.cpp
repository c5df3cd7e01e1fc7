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

// --- The spider thread: tap the red target ahead when a hazard comes, let the pull carry ------
class SpiderPilot final : public SwingPilot {
 public:
  explicit SpiderPilot(SpiderRope& rope) : rope_(&rope) {}

  void Think(Input& input, const PilotSight& s) override {
    world_ = &s.world;
    if (holding_) {  // a tap: released on the next frame
      Release(input);
      return;
    }
    if (rope_->active() && rope_->pulling()) {
      // The pull's force is added once a frame and taken by the physics steps, so that the
      // pull's push grows with the step length, which slow motions change for the rest of
      // the run. A pull the levels were made with is one at the project's own step: at a
      // longer step, end it as much earlier with a shot into the empty sky.
      const Clock& clock = s.world.clock();
      if (pullSeenAt_ < 0) pullSeenAt_ = clock.time();
      const float designed = s.world.assets().project().fixedDeltaTime;
      const double enough = rope_->stayTime * std::min(1.0, static_cast<double>(designed) / clock.fixedDeltaTime());
      if (enough < rope_->stayTime && clock.time() - pullSeenAt_ >= enough) {
        Press(input, s.p + Vec2{0, 3.0f});  // straight up: the tip flies on until it is out of reach
        pullSeenAt_ = -1;
      }
      return;
    }
    pullSeenAt_ = -1;
    if (cooldown_ > 0) {
      --cooldown_;
      return;
    }
    if (rope_->active()) return;  // the thread is flying: let it work
    const bool falling = s.v.y < -0.5f && !s.throwIsSafe(s.v, {}, 0);
    if (!(HazardAhead(s, 3.0f) && OnGround(s)) && !falling) return;
    Vec2 target;
    if (!TargetAhead(s, target)) return;
    Press(input, target);
    cooldown_ = 20;
  }

 private:
  bool TargetAhead(const PilotSight& s, Vec2& target) const {
    float best = std::numeric_limits<float>::infinity();
    for (GameObject* o : world_->FindGameObjectsWithTag("RedPoint")) {
      const Vec2 q = o->transform().position().xy();
      const float ahead = q.x - s.p.x;
      if (ahead < 0.5f || ahead > 12.0f) continue;
      if (ahead < best) {
        best = ahead;
        target = q;
      }
    }
    return best < std::numeric_limits<float>::infinity();
  }
  SpiderRope* rope_;
  double pullSeenAt_ = -1;  // game time at which the current pull was first seen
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
