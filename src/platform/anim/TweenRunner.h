#pragma once
// The world's running tweens. One per world, reached with TweenRunner::Of(world); the UI
// components (Canvas, EventSystem) call Tick() from their per-frame hook and the first call in
// a frame advances every tween, so any scene with a user interface runs its tweens without a
// component of its own. Tweens made after that call start moving in the next frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/anim/Ease.h"
#include "platform/core/Ref.h"

namespace tether {

class GameObject;
class World;

/// One tween's data, shared by its handle and the runner.
struct TweenState {
  Ref<GameObject> owner;               ///< the tween dies with this object
  std::function<void()> capture;       ///< reads the start value when the tween begins moving
  std::function<void(float)> apply;    ///< writes the value at eased progress 0..1
  std::function<void()> onComplete;
  float duration = 0;                  ///< seconds
  float delay = 0;                     ///< seconds before it starts moving
  Ease ease = kDefaultEase;
  bool unscaled = false;
  double elapsed = 0;                  ///< seconds since it was made, delay included
  bool begun = false;
  bool finished = false;               ///< completed, cancelled or orphaned
};

class TweenRunner {
 public:
  static TweenRunner& Of(World& world);

  /// Registers a tween; it moves from the next Tick on.
  void Add(std::shared_ptr<TweenState> tween);
  /// Advances every tween by this frame's scaled or real delta; once per world frame.
  void Tick();
  /// Advances by explicit deltas, ignoring the once-per-frame guard (tests, tools).
  void Advance(float scaledSeconds, float realSeconds);
  std::size_t activeCount() const;

 private:
  explicit TweenRunner(World& world) : world_(world) {}
  World& world_;
  std::vector<std::shared_ptr<TweenState>> tweens_;
  std::uint64_t lastFrame_ = ~std::uint64_t{0};
};

}  // namespace tether
