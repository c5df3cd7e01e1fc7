#pragma once
// How the autopilot plays the swing mechanics other than the grappling hook: the wrapping
// rope, the spider thread and the hinge hook. Each looks at what is on screen (rocks, red
// targets, hinges, hazards, the character's motion) and presses, holds, climbs and lets go.
#include <functional>
#include <memory>
#include <vector>

#include "app/Autopilot.h"
#include "platform/core/Math.h"

namespace tether {

class Input;
class Player;
class Rigidbody2D;
class World;

/// What every swing pilot sees in a frame.
struct PilotSight {
  World& world;
  const Rigidbody2D& body;  ///< the character's
  Vec2 p, v;  ///< the character's position and velocity
  const std::vector<Autopilot::Box>& hazards;
  /// Whether letting go now at `velocity` lands safely or falls within `reach` of one of
  /// `grips` ahead.
  std::function<bool(Vec2 velocity, const std::vector<Vec2>& grips, float reach)> throwIsSafe;
  /// The same for a flight from `from`, whose landing needs `room` metres clear ahead.
  std::function<bool(Vec2 from, Vec2 velocity, const std::vector<Vec2>& grips, float reach, float room)>
      throwFromIsSafe;
  /// Whether the character's path, held as it is now, stays clear of hazards for `seconds`.
  std::function<bool(float seconds)> swingIsClear;
  /// Whether the character at `point` comes near a hazard (its own size and a little room).
  std::function<bool(Vec2 point)> touchesHazard;
};

class SwingPilot {
 public:
  virtual ~SwingPilot() = default;
  /// The pilot for the mechanic the character carries, or nullptr for the grappling hook.
  static std::unique_ptr<SwingPilot> For(Player& player);
  /// Queues this frame's input.
  virtual void Think(Input& input, const PilotSight& sight) = 0;
  /// Lets go of whatever is held (the finish takes over).
  virtual void LetGo(Input& input);
  /// Frames a press may take to reach the game (a late-acting autopilot).
  int lateFrames = 0;

 protected:
  void Press(Input& input, Vec2 worldPoint);
  void Release(Input& input);
  bool holding_ = false;
  int framesHeld_ = 0;
  int cooldown_ = 0;
  World* world_ = nullptr;
};

}  // namespace tether
