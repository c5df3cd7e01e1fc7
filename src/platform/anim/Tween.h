#pragma once
// Moves a value to a target over a duration, after an optional delay, along an easing curve,
// then calls back once. Tweens belong to their target object and die with it (without their
// callback). The world's TweenRunner advances them once per frame.
//
//   Tween::MoveAnchored(*panel, {0, 0}, 0.25f).SetDelay(0.25f).SetEase(Ease::OutBack);
//   Tween::Move(*coin, target, 0.6f).OnComplete([coin] { coin->SetActive(false); });
#include <functional>
#include <memory>

#include "platform/anim/Ease.h"
#include "platform/core/Math.h"

namespace tether {

class GameObject;
class RectTransform;
struct TweenState;

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}

  /// A RectTransform's anchored position (canvas units).
  static Tween MoveAnchored(RectTransform& rect, Vec2 target, float duration);
  /// An object's world position (world units).
  static Tween Move(GameObject& object, Vec3 target, float duration);
  /// An object's local position.
  static Tween MoveLocal(GameObject& object, Vec3 target, float duration);
  /// An object's local scale.
  static Tween Scale(GameObject& object, Vec3 target, float duration);
  /// Any float owned by `owner`, from `from` to `to`, handed to `set` every frame.
  static Tween Value(GameObject& owner, float from, float to, float duration, std::function<void(float)> set);

  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  Tween& OnComplete(std::function<void()> callback);
  /// Real time instead of scaled game time (menus while paused).
  Tween& SetUnscaled(bool unscaled = true);
  /// Stops the tween where it is; no callback.
  void Cancel();
  /// True until it completes, is cancelled or its object goes.
  bool IsActive() const;

 private:
  std::shared_ptr<TweenState> state_;
};

}  // namespace tether
