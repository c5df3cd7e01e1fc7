#include "app/Autopilot.h"
#include "app/SwingPilots.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "camera/starFxController.h"
#include "grapple/grapplinggun.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/ManaBar.h"
#include "player/Player.h"
#include "progress/GameplayController.h"
#include "progress/Hazard.h"

namespace tether {

namespace {

constexpr float kGrabRange = 11.0f;     // metres: hinges farther than this are not worth a press
constexpr float kBodyMargin = 0.55f;    // the character's half size plus a little room
constexpr float kGrazeRoom = 0.15f;     // metres kept between the character's own box and a hazard's
constexpr float kDashReach = 7.0f;      // metres ahead that a dash covers comfortably
constexpr float kShieldReach = 2.0f;    // metres ahead at which a bought shield goes up
constexpr float kMaxHazardSpeed = 30.0f;  // metres per second: a faster "move" is a new hazard in an old one's place
constexpr int kMaxHoldFrames = 60 * 6;  // let go after six seconds whatever happens
constexpr float kMaxReleaseWait = 0.6f;  // seconds a throw waits at most for the middle of its safe moments

constexpr float kPredictStep = 1.0f / 60.0f;  // seconds between the points of a foreseen path
constexpr const char* kContinueLabel = "Continue";
constexpr const char* kTryAgainLabel = "Try again";  // the panel after repeated deaths

// The label a player reads on a button: the text of the button or of its children.
bool LabelReads(const Button& b, std::string_view label) {
  for (const Text* t : b.gameObject()->GetComponentsInChildren<Text>()) {
    if (t->text == label) return true;
  }
  return false;
}

bool Hits(const std::vector<Autopilot::Box>& hazards, Vec2 p) {
  for (const Autopilot::Box& b : hazards) {
    if (b.Contains(p, kBodyMargin)) return true;
  }
  return false;
}

// Whether the body's foreseen path (held by its joints as they are, plus `attach` if given)
// stays clear of the hazards for `seconds`.
bool SwingIsClear(const Rigidbody2D& body, const Joint2D* attach, const std::vector<Autopilot::Box>& hazards,
                  float seconds) {
  PathPrediction ask;
  ask.seconds = seconds;
  ask.step = kPredictStep / 2;
  ask.attach = attach;
  for (Vec2 p : Physics2D::PredictPath(body, ask)) {
    if (Hits(hazards, p)) return false;
  }
  return true;
}

}  // namespace

Autopilot::Autopilot(World& world, ButtonLocator locate, bool navigateMenus)
    : world_(world), locate_(std::move(locate)), navigateMenus_(navigateMenus) {}
Autopilot::Autopilot(Autopilot&&) noexcept = default;
Autopilot::~Autopilot() = default;

std::vector<Autopilot::Box> Autopilot::Hazards() {
  std::vector<Box> out;
  // What moved since the last look (a bullet, a walking enemy) is foreseen moving on at the
  // same speed; a mover whose reach already covers its path keeps a still box.
  const double now = world_.clock().time();
  const float since = static_cast<float>(now - hazardsSeenAt_);
  moving_.clear();
  seenNow_.clear();
  for (GameObject* o : world_.AllObjects()) {
    if (!o->activeInHierarchy()) continue;
    if (const Hazard* h = o->GetComponent<Hazard>()) {
      for (const Box& b : h->Reach()) {
        out.push_back(b);
        const Vec2 centre = (b.min + b.max) * 0.5f;
        seenNow_.push_back({h, centre});
        if (since <= 0) continue;
        // The objects keep their order from look to look: the same place in the list first.
        const std::size_t at = seenNow_.size() - 1;
        const SeenHazard* was = at < seen_.size() && seen_[at].hazard == h ? &seen_[at] : nullptr;
        for (std::size_t i = 0; !was && i < seen_.size(); ++i) {
          if (seen_[i].hazard == h) was = &seen_[i];
        }
        if (!was) continue;
        const Vec2 velocity = (centre - was->centre) / since;
        if (velocity.SqrMagnitude() > 0.01f && velocity.SqrMagnitude() < kMaxHazardSpeed * kMaxHazardSpeed) {
          moving_.push_back({b, velocity});
        }
      }
    }
  }
  std::swap(seen_, seenNow_);
  hazardsSeenAt_ = now;
  return out;
}

bool Autopilot::MoverHits(Vec2 p, float seconds) const {
  for (const MovingHazard& m : moving_) {
    const Vec2 shift = m.velocity * seconds;
    if (Box{m.box.min + shift, m.box.max + shift}.Contains(p, kBodyMargin)) return true;
  }
  return false;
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

bool Autopilot::ThrowIsSafe(const Rigidbody2D& body, Vec2 velocity, const std::vector<Box>& hazards,
                            const std::vector<Vec2>& hinges, float gripReach, std::optional<Vec2> from,
                            float landingRoom, float startsIn) const {
  const float reach = gripReach < 0 ? kGrabRange * 0.8f : gripReach;
  const int ground = LayerMask::GetMask({"Ground"});
  PathPrediction ask;
  ask.seconds = 4;
  ask.step = kPredictStep;
  ask.position = from;
  ask.velocity = velocity;
  ask.keepJoints = false;  // a release lets go of the hinge
  const std::vector<Vec2> path = Physics2D::PredictPath(body, ask);
  Vec2 p = from.value_or(body.position());
  for (std::size_t i = 0; i < path.size(); ++i) {
    const Vec2 next = path[i];
    const bool falling = next.y < p.y;
    if (Hits(hazards, next) || MoverHits(next, startsIn + static_cast<float>(i + 1) * kPredictStep)) return false;
    // Landing on ground is safe when no hazard sits where the run continues.
    if (falling && Physics2D::Raycast(p, next - p, (next - p).Magnitude() + kBodyMargin, ground)) {
      for (const Box& b : hazards) {
        if (b.max.x > next.x && b.min.x < next.x + landingRoom && b.max.y > next.y - 1.0f && b.min.y < next.y + 1.5f) {
          return false;
        }
      }
      return true;
    }
    // Falling into the reach of a hinge ahead is safe: the next press catches it. A hook takes
    // the nearest hinge, so one ahead counts only where no hinge behind is nearer.
    if (falling && i > 20) {
      for (Vec2 h : hinges) {
        if (!(h.x > next.x + 0.5f && h.y > next.y + 1.0f && (h - next).Magnitude() < reach)) continue;
        const bool taken = gripReach >= 0 || std::none_of(hinges.begin(), hinges.end(), [&](Vec2 o) {
          return (o - next).SqrMagnitude() < (h - next).SqrMagnitude();
        });
        if (taken) return true;
      }
    }
    p = next;
    if (p.y < -30) return false;  // nothing below: a fall out of the level
  }
  return false;
}

bool Autopilot::ReleaseWindowHalfGone(const Rigidbody2D& body, Vec2 hinge, float pushX, const std::vector<Box>& hazards,
                                      const std::vector<Vec2>& hinges) {
  // The first moment a throw is foreseen safe is the edge of the moments that are: a phase of
  // the physics steps a little off, and the throw from that edge falls short or grazes a
  // hazard. So the swing is foreseen on as held, and the throw waits for the middle of the run
  // of safe moments: the time it has been safe so far is at least the time it stays safe.
  // A late player knows the swing's rhythm and lets go ahead of the middle by the lateness it
  // expects of itself, so that its hand still meets the middle (and a window too short for
  // that is taken at once, as a person would).
  const double now = world_.clock().time();
  if (safeSince_ < 0) safeSince_ = now;
  const float step = world_.clock().fixedDeltaTime();
  const float gone = static_cast<float>(now - safeSince_) + 2 * lateSeconds_;
  PathPrediction ask;
  ask.seconds = std::min(gone + step, kMaxReleaseWait + 2 * lateSeconds_);
  ask.step = step;
  const std::vector<Vec2> swing = Physics2D::PredictPath(body, ask);
  Vec2 before = body.position();
  float ahead = 0;
  for (const Vec2 q : swing) {
    const Vec2 v = (q - before) / step;
    before = q;
    if (Hits(hazards, q) || q.x <= hinge.x + 0.3f || v.x <= 0) break;
    if (!ThrowIsSafe(body, {pushX, v.y}, hazards, hinges, -1, q, 2.0f, ahead + step)) break;
    ahead += step;
  }
  return ahead <= gone;
}

bool Autopilot::ClickContinue(Input& input) {
  // The level-finished panel is up when a "Continue" button is on screen.
  Button* shown = nullptr;
  for (GameObject* o : world_.AllObjects()) {
    Button* b = o->activeInHierarchy() ? o->GetComponent<Button>() : nullptr;
    if (b && b->interactable && (LabelReads(*b, kContinueLabel) || LabelReads(*b, kTryAgainLabel))) {
      shown = b;
      break;
    }
  }
  if (!shown) {
    clickStage_ = 0;
    panelSeenAt_ = -1;
    return false;
  }
  if (clickStage_ == 0) {
    // A player reads the score first: wait a second of real time after the panel shows.
    if (panelSeenAt_ < 0) panelSeenAt_ = world_.clock().realtimeSinceStartup();
    if (world_.clock().realtimeSinceStartup() - panelSeenAt_ < 1.0) return true;
    // And watches the stars come in.
    if (const starFxController* stars = world_.FindObjectOfType<starFxController>();
        stars && !stars->isEnd && stars->currentEa < stars->ea) {
      return true;
    }
    if (!locate_(*shown->gameObject(), clickAt_)) return false;
    if (holding_) Release(input);
    input.QueuePointer(true, clickAt_);
    clickStage_ = 1;
    return true;
  }
  if (clickStage_ == 1) {
    input.QueuePointer(false, clickAt_);
    clickStage_ = 2;
  }
  return true;
}

bool Autopilot::UseShield(Input& input, Vec2 p, const std::vector<Box>& hazards) {
  Player* player = Player::instance.Get();
  if (shieldClick_) {
    input.QueuePointer(false, clickAt_);
    shieldClick_ = false;
    return true;
  }
  GameObject* button = player ? player->shieldogbj.Get() : nullptr;
  if (!button || !button->activeInHierarchy() || player->isShield || holding_) return false;
  bool hitAhead = false;
  for (const Box& b : hazards) {
    hitAhead = hitAhead || (b.min.x > p.x && b.min.x < p.x + kShieldReach && b.min.y < p.y + 1.0f && b.max.y > p.y - 1.0f);
  }
  if (!hitAhead || !locate_(*button, clickAt_)) return false;
  input.QueuePointer(true, clickAt_);
  shieldClick_ = true;
  return true;
}

void Autopilot::NavigateMenu(Input& input, Vec2 screenSize) {
  const double now = world_.clock().realtimeSinceStartup();
  if (menuClickDown_) {
    input.QueuePointer(false, clickAt_);
    menuClickDown_ = false;
    menuWaitFrom_ = now;
    return;
  }
  // Panels slide in and out: look again a second after the scene starts or after a click.
  if (menuWaitFrom_ < 0) menuWaitFrom_ = now;
  if (now - menuWaitFrom_ < 1.0) return;
  using Shown = ShownButton;
  std::vector<Shown>& shown = shown_;
  shown.clear();
  for (GameObject* o : world_.AllObjects()) {
    Button* b = o->activeInHierarchy() ? o->GetComponent<Button>() : nullptr;
    Vec2 at;
    if (!b || !b->interactable || !locate_(*o, at)) continue;
    if (at.x < 0 || at.y < 0 || at.x > screenSize.x || at.y > screenSize.y) continue;  // a parked panel
    shown.push_back({b, at});
  }
  auto find = [&](std::string_view label) -> const Shown* {
    for (const Shown& s : shown) {
      if (LabelReads(*s.button, label)) return &s;
    }
    return nullptr;
  };
  if (find("Close")) return;  // the finish panel: the game is won
  const Shown* pick = nullptr;
  int best = 0;
  for (const Shown& s : shown) {
    for (const Text* t : s.button->gameObject()->GetComponentsInChildren<Text>()) {
      const std::string& label = t->text;
      if (label.empty() || label.size() > 2 || !std::all_of(label.begin(), label.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        continue;
      }
      if (const int n = std::atoi(label.c_str()); n > best) {
        best = n;
        pick = &s;
      }
    }
  }
  if (!pick) pick = find("Back");
  if (!pick) pick = find("Play");
  if (!pick) return;
  clickAt_ = pick->at;
  input.QueuePointer(true, clickAt_);
  menuClickDown_ = true;
}

void Autopilot::SetSkill(float skill, std::uint64_t seed, double frameSeconds) {
  const double late = 1.0 - std::clamp(static_cast<double>(skill), 0.0, 1.0);
  const double frame = std::max(frameSeconds, 1e-3);
  lagFrames_ = static_cast<int>(std::lround(late * kMaxReaction / frame));
  spreadFrames_ = static_cast<int>(std::lround(late * kMaxSpread / frame));
  lateSeconds_ = static_cast<float>((lagFrames_ + 0.5 * spreadFrames_) * frame);
  spreadState_ = seed;
}

void Autopilot::Think(Input& input, Vec2 screenSize) {
  const std::size_t queuedBefore = input.pending().size();
  Decide(input, screenSize);
  if (lagFrames_ > 0 || spreadFrames_ > 0 || !late_.empty()) ActLate(input, queuedBefore);
}

void Autopilot::ActLate(Input& input, std::size_t queuedBefore) {
  std::deque<Input::Event> queued = input.TakePending();
  for (std::size_t i = 0; i < queued.size(); ++i) {
    if (i < queuedBefore) {
      input.Queue(std::move(queued[i]));  // not the autopilot's: an input script's
      continue;
    }
    // splitmix64: the same seed gives the same spread on every machine.
    std::uint64_t z = (spreadState_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    const std::uint64_t spread = spreadFrames_ > 0 ? z % static_cast<std::uint64_t>(spreadFrames_ + 1) : 0;
    std::uint64_t due = world_.frame() + static_cast<std::uint64_t>(lagFrames_) + spread;
    if (!late_.empty()) due = std::max(due, late_.back().due);  // a person's actions keep their order
    late_.push_back({due, std::move(queued[i])});
  }
  while (!late_.empty() && late_.front().due <= world_.frame()) {
    input.Queue(std::move(late_.front().event));
    late_.pop_front();
  }
}

void Autopilot::Decide(Input& input, Vec2 screenSize) {
  if (world_.sceneLoads() != lastLoad_) {
    // A load of the scene already shown is a restart after a death (tools count them).
    if (lastLoad_ != 0 && world_.activeSceneIndex() == lastScene_ && lastScene_ > 0) {
      Log::Info("autopilot: level " + std::to_string(lastScene_) + " restarted");
    }
    lastScene_ = world_.activeSceneIndex();
    late_.clear();  // what a person was about to do was meant for the old scene
    lastLoad_ = world_.sceneLoads();
    menuWaitFrom_ = -1;
    menuClickDown_ = false;
    holding_ = false;
    tapStage_ = clickStage_ = cooldown_ = 0;
    finishSeen_ = false;
    shieldClick_ = false;
    swing_.reset();
    swingChosen_ = false;
    safeSince_ = -1;
    seen_.clear();  // the old scene's hazards are gone
  }
  const Vec2 centre = screenSize * 0.5f;
  if (ClickContinue(input)) return;

  Player* player = Player::instance.Get();
  grapplinggun* hook = grapplinggun::instance.Get();
  if (!player || !hook || !player->rg) {
    if (holding_) Release(input);
    // The main menu: a scene without a level controller.
    if (!player && navigateMenus_ && !GameplayController::instance.Exists()) NavigateMenu(input, screenSize);
    return;
  }
  if (!swingChosen_) {
    swing_ = SwingPilot::For(*player);
    if (swing_) swing_->lateFrames = lagFrames_ + spreadFrames_;
    swingChosen_ = true;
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
  GameObject* bigCoin = nullptr;
  for (GameObject* c : world_.FindGameObjectsWithTag("Big Coin")) {
    if (c->activeInHierarchy()) bigCoin = c;
  }
  finishSeen_ = finishSeen_ || bigCoin;
  if (finishSeen_ && !player->lvlf) {
    if (holding_) Release(input);
    if (swing_) swing_->LetGo(input);
    const bool full = player->manaBar && player->manaBar->mana.manaAmount >= 100.0f;
    bool dash = false;
    if (bigCoin) {
      const Vec2 coin = bigCoin->transform().position().xy();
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
  const std::vector<Box> hazards = Hazards();
  if (UseShield(input, p, hazards)) return;

  if (swing_) {
    // The character's own half size, for a close check of a path that grazes a hazard.
    Vec2 half{kBodyMargin, kBodyMargin};
    if (const Collider2D* own = player->gameObject()->GetComponent<Collider2D>()) {
      if (const std::optional<Bounds2D> b = Physics2D::Bounds(*own)) half = (b->max - b->min) * 0.5f;
    }
    const PilotSight sight{world_, body, p, v, hazards,
                           [&](Vec2 velocity, const std::vector<Vec2>& grips, float reach) {
                             return ThrowIsSafe(body, velocity, hazards, grips, reach);
                           },
                           [&](Vec2 from, Vec2 velocity, const std::vector<Vec2>& grips, float reach, float room) {
                             return ThrowIsSafe(body, velocity, hazards, grips, reach, from, room);
                           },
                           [&](float seconds) { return SwingIsClear(body, nullptr, hazards, seconds); },
                           [&](Vec2 point) {
                             return std::any_of(hazards.begin(), hazards.end(), [&](const Box& b) {
                               return std::abs(point.x - (b.min.x + b.max.x) / 2) < (b.max.x - b.min.x) / 2 + half.x + kGrazeRoom &&
                                      std::abs(point.y - (b.min.y + b.max.y) / 2) < (b.max.y - b.min.y) / 2 + half.y + kGrazeRoom;
                             });
                           }};
    swing_->Think(input, sight);
    return;
  }

  if (holding_) {
    ++framesHeld_;
    // The hinge held is the one whose spring holds the character.
    const GameObject* held = nullptr;
    for (GameObject* o : world_.FindGameObjectsWithTag("hinge")) {
      const SpringJoint2D* s = o->GetComponent<SpringJoint2D>();
      if (s && s->connectedBody() == &body && s->IsConnected()) held = o;
    }
    if (!held && framesHeld_ <= lagFrames_ + spreadFrames_) return;  // the late press is still to come
    if (!held) {  // the hinge broke
      Release(input);
      cooldown_ = 5;
      return;
    }
    const Vec2 h = held->transform().position().xy();
    const Vec2 throwV{player->left ? -hook->Xforce : (player->right ? hook->Xforce : v.x), v.y};
    if (!SwingIsClear(body, nullptr, hazards, 0.3f)) {
      Release(input);  // the swing runs into a hazard: let go and fly instead
      cooldown_ = 8;
      return;
    }
    const bool pastHinge = p.x > h.x + 0.3f && v.x > 0;
    const bool safeNow = pastHinge && ThrowIsSafe(body, throwV, hazards, hinges);
    if (!safeNow) safeSince_ = -1;
    // A hinge whose second crack shows breaks within moments: the first safe throw goes.
    const GameObject* crack = held->FindChild("Second");
    const SpriteRenderer* crackSprite = crack ? crack->GetComponentInChildren<SpriteRenderer>() : nullptr;
    const bool breaking = crackSprite && crackSprite->enabled();
    if (framesHeld_ > kMaxHoldFrames ||
        (safeNow && (breaking || ReleaseWindowHalfGone(body, h, throwV.x, hazards, hinges)))) {
      Release(input);
      cooldown_ = 8;
      safeSince_ = -1;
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
  const bool swingClear = !spring || SwingIsClear(body, spring, hazards, 1.0f);
  if (ahead && inReach && swingClear && (airborne || dangerAhead)) {
    Press(input, centre);
    cooldown_ = 6;
  }
}

}  // namespace tether
