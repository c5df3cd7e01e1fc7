#pragma once
// Plays a level the way a player would, from what is on screen: it finds the hinges, the
// hazards and the finish, and presses and releases the pointer. It never reads a recording.
//
// Each frame it looks at the character and decides whether to press (hook the hinge the hook
// would take), when to let go (the throw it predicts clears the hazards and reaches another
// hinge or safe ground), when to double-tap (the big coin is in dash reach) and when to press
// the continue button of the level-finished panel.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/core/Math.h"

namespace tether {

class GameObject;
class Input;
class World;

class Autopilot {
 public:
  /// `findButtonCenter` gives the screen centre of an active button object, false when hidden.
  using ButtonLocator = std::function<bool(GameObject& button, Vec2& screenCenter)>;
  Autopilot(World& world, ButtonLocator locate) : world_(world), locate_(std::move(locate)) {}

  /// Queues this frame's presses and releases.
  void Think(Input& input, Vec2 screenSize);

  struct Box {
    Vec2 min, max;
    bool Contains(Vec2 p, float margin) const {
      return p.x >= min.x - margin && p.x <= max.x + margin && p.y >= min.y - margin && p.y <= max.y + margin;
    }
  };

 private:
  void Press(Input& input, Vec2 at);
  void Release(Input& input);
  bool ThrowIsSafe(Vec2 from, Vec2 velocity, float gravity, const std::vector<Box>& hazards,
                   const std::vector<Vec2>& hinges, float grabRange) const;
  std::vector<Box> Hazards() const;
  bool ClickContinue(Input& input);

  World& world_;
  ButtonLocator locate_;
  bool holding_ = false;
  int framesHeld_ = 0;
  int cooldown_ = 0;        // frames before the next decision after a press or release
  int tapStage_ = 0;        // double tap in progress: 1 = first press down, 2 = released, 3 = second down
  int clickStage_ = 0;
  Vec2 clickAt_;
  double panelSeenAt_ = -1;  // real time at which the level-finished panel was first seen
  long long lastScene_ = -1;
  // Developers: TETHER_AUTOPILOT_TRACE=N prints what the autopilot sees every N frames.
  bool trace_ = std::getenv("TETHER_AUTOPILOT_TRACE") != nullptr;
  unsigned traceEvery_ = trace_ ? std::max(1, std::atoi(std::getenv("TETHER_AUTOPILOT_TRACE"))) : 1;
};

}  // namespace tether
