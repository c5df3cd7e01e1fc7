#pragma once
// A bar showing a value between a minimum and a maximum: its fill child's rectangle spans
// that fraction of the slider's width.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tether {

class RectTransform;

class Slider : public Component {
 public:
  float value = 0;
  float minValue = 0;
  float maxValue = 1;
  Ref<RectTransform> fillRect;  ///< the fill child, stretched from the left edge to the value

  /// Stores the value clamped to [minValue, maxValue] and moves the fill at once.
  void SetValue(float v);
  /// 0..1 position of the value within the range (0 when the range is empty).
  float normalizedValue() const;

  void Start() override { UpdateFill(); }
  void LateUpdate() override { UpdateFill(); }

 private:
  void UpdateFill();
};

}  // namespace tether
