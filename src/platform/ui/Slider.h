#pragma once
// A bar showing a value between a minimum and a maximum: its fill child's rectangle spans
// that fraction of the slider's width and its handle sits at that point. An interactable
// slider is dragged by the pointer (the event system moves it) and tells its listeners.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace tether {

class RectTransform;

class Slider : public Component {
 public:
  float value = 0;
  float minValue = 0;
  float maxValue = 1;
  Ref<RectTransform> fillRect;  ///< the fill child, stretched from the left edge to the value
  Ref<RectTransform> handleRect;  ///< optional knob, anchored at the value
  bool interactable = false;    ///< the pointer can drag it
  bool wholeNumbers = false;    ///< values are rounded to integers
  /// What one left or right press of the gamepad or the keys moves a focused slider by, as a
  /// fraction of the range (at least 1 with whole numbers).
  float navigationStep = 0.05f;
  bool focused = false;  ///< has the visible gamepad/keyboard focus (run-time)

  /// Stores the value clamped to [minValue, maxValue] and moves the fill at once; listeners
  /// hear of a change.
  void SetValue(float v);
  /// Moves the value one navigation step up (direction > 0) or down, through SetValue.
  void Step(int direction);
  /// The value under a screen point (pixels), from the slider's own rectangle.
  float ValueAt(Vec2 screenPoint, Vec2 screen) const;
  /// Called with the new value whenever SetValue changes it.
  void AddListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }
  /// 0..1 position of the value within the range (0 when the range is empty).
  float normalizedValue() const;

  void Start() override { UpdateFill(); }
  void OnDisable() override { focused = false; }
  void LateUpdate() override { UpdateFill(); }

 private:
  void UpdateFill();
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace tether
