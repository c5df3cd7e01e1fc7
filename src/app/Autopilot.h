#pragma once
// Plays a level the way a player would, from what is on screen: the character, the hinges,
// whatever carries the Hazard marker, the big coin and the buttons by their labels; it presses
// and releases the pointer. It never reads a recording, and knows no hazard by its class: a
// new kind of hazard needs no change here as long as it carries the marker.
//
// Each frame it looks at the character and decides whether to press (hook the hinge the hook
// would take), when to let go (the throw clears the hazards and reaches another hinge or safe
// ground), when to double-tap (the big coin is in dash reach), when to raise a bought shield (a
// hazard is about to be hit) and when to press "Continue". In the main menu it goes on to
// the next level the way a player would: the shop's "Back", "Play", the highest open level.
// Throws and swings are foreseen by the physics layer's own path prediction; a throw from the
// grappling hook goes in the middle of the moments it is foreseen safe, not at their edge, and
// hazards seen moving (bullets, enemies) are foreseen moving on.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"

namespace tether {

class GameObject;
class Rigidbody2D;
class SwingPilot;
class World;

class Button;
class Hazard;

class Autopilot {
 public:
  /// `findButtonCenter` gives the screen centre of an active button object, false when hidden.
  using ButtonLocator = std::function<bool(GameObject& button, Vec2& screenCenter)>;
  /// `navigateMenus`: whether it also goes on through the main menu (off while an input script
  /// drives the menu).
  Autopilot(World& world, ButtonLocator locate, bool navigateMenus = true);
  Autopilot(Autopilot&&) noexcept;
  ~Autopilot();

  /// Queues this frame's presses and releases.
  void Think(Input& input, Vec2 screenSize);
  /// Plays like a person rather than perfectly: `skill` 1 acts on the frame it decides (the
  /// default); a lower skill acts later, by a reaction delay plus a random spread that both
  /// grow as the skill falls, up to kMaxReaction + kMaxSpread seconds at skill 0. The spread
  /// is drawn from `seed`, so that a seed replays the same run. `frameSeconds`: the length of
  /// the run's frames.
  void SetSkill(float skill, std::uint64_t seed, double frameSeconds);
  static constexpr double kMaxReaction = 0.25;  // seconds
  static constexpr double kMaxSpread = 0.15;    // seconds

  using Box = Bounds2D;

 private:
  void Decide(Input& input, Vec2 screenSize);
  /// Holds back what Decide queued this frame and hands over what is due.
  void ActLate(Input& input, std::size_t queuedBefore);
  void Press(Input& input, Vec2 at);
  void Release(Input& input);
  /// `gripReach`: how near a grip ahead a fall must come to count as caught (metres; below 0,
  /// the grappling hook's reach).
  /// `from`: where the throw starts, if not where the body is now; `landingRoom`: metres of
  /// ground without a hazard that a landing needs ahead; `startsIn`: seconds from now to the throw.
  bool ThrowIsSafe(const Rigidbody2D& body, Vec2 velocity, const std::vector<Box>& hazards,
                   const std::vector<Vec2>& hinges, float gripReach = -1,
                   std::optional<Vec2> from = std::nullopt, float landingRoom = 2.0f, float startsIn = 0) const;
  /// Whether a throw that is safe now has been safe for as long as it stays safe on the held
  /// swing ahead (the middle of its safe moments has come). `pushX`: the throw's speed across.
  bool ReleaseWindowHalfGone(const Rigidbody2D& body, Vec2 hinge, float pushX, const std::vector<Box>& hazards,
                             const std::vector<Vec2>& hinges);
  /// Every hazard's reach now; also notes which of them move, and how fast.
  std::vector<Box> Hazards();
  /// Whether a moving hazard, gone on as it moves, is at `p` in `seconds`.
  bool MoverHits(Vec2 p, float seconds) const;
  bool ClickContinue(Input& input);
  /// In a scene without a character (the main menu): closes a shop that opened by itself, opens
  /// the level list and starts the highest open level; stops at the finish panel.
  void NavigateMenu(Input& input, Vec2 screenSize);
  /// Raises a bought shield when a hazard is about to be hit; true while its click runs.
  bool UseShield(Input& input, Vec2 position, const std::vector<Box>& hazards);

  World& world_;
  ButtonLocator locate_;
  std::unique_ptr<SwingPilot> swing_;  // the character's other swing mechanic (SwingPilots.h)
  bool swingChosen_ = false;
  bool holding_ = false;
  int framesHeld_ = 0;
  struct SeenHazard {
    const Hazard* hazard;  // compared only
    Vec2 centre;
  };
  struct MovingHazard {
    Box box;
    Vec2 velocity;
  };
  std::vector<SeenHazard> seen_, seenNow_;  // the hazards' centres at the last look and at this one
  std::vector<MovingHazard> moving_;
  double hazardsSeenAt_ = 0;
  double safeSince_ = -1;  // game time since which letting go of the hinge held is foreseen safe
  int cooldown_ = 0;        // frames before the next decision after a press or release
  int tapStage_ = 0;        // double tap in progress: 1 = first press down, 2 = released, 3 = second down
  int clickStage_ = 0;
  bool shieldClick_ = false;  // the shield button is pressed; released next frame
  Vec2 clickAt_;
  double panelSeenAt_ = -1;  // real time at which the level-finished panel was first seen
  double menuWaitFrom_ = -1;  // real time of the scene's start or of the last menu click
  bool menuClickDown_ = false;
  bool navigateMenus_ = true;
  struct ShownButton {
    Button* button;
    Vec2 at;
  };
  std::vector<ShownButton> shown_;  // the menu's buttons on screen, kept to spare allocations
  // Scene loads seen so far: every load (a reload too) drops what the pilot knew of the old scene.
  std::uint64_t lastLoad_ = 0;
  bool finishSeen_ = false;  // the big coin has shown in this scene: the finish is on
  int lastScene_ = -1;
  // A person's lateness (SetSkill): frames of reaction, frames of spread at most, the random
  // state of the spread and the input held back until it is due.
  int lagFrames_ = 0, spreadFrames_ = 0;
  float lateSeconds_ = 0;  // the lateness to be expected: the reaction and half the spread
  std::uint64_t spreadState_ = 0;
  struct Late {
    std::uint64_t due;
    Input::Event event;
  };
  std::deque<Late> late_;
  // Developers: TETHER_AUTOPILOT_TRACE=N prints what the autopilot sees every N frames.
  bool trace_ = std::getenv("TETHER_AUTOPILOT_TRACE") != nullptr;
  unsigned traceEvery_ = trace_ ? std::max(1, std::atoi(std::getenv("TETHER_AUTOPILOT_TRACE"))) : 1;
};

}  // namespace tether
