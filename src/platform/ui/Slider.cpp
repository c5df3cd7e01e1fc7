#include "platform/ui/Slider.h"

#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/scene/TypeRegistry.h"

namespace tether {

void Slider::SetValue(float v) {
  value = minValue <= maxValue ? Clamp(v, minValue, maxValue) : Clamp(v, maxValue, minValue);
  UpdateFill();
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return Clamp((value - minValue) / (maxValue - minValue), 0, 1);
}

void Slider::UpdateFill() {
  // Scene code writes `value` directly too; the fill catches up once per frame.
  if (RectTransform* fill = fillRect.Get()) {
    fill->anchorMin.x = 0;
    fill->anchorMax.x = normalizedValue();
  }
}

// Scene keys: value, minValue, maxValue, fillRect (object with a RectTransform).
TETHER_REGISTER(Slider, "Slider",
                .Field("value", &Slider::value)
                .Field("minValue", &Slider::minValue)
                .Field("maxValue", &Slider::maxValue)
                .Field("fillRect", &Slider::fillRect)
                .Operation("SetValue", &Slider::SetValue));

}  // namespace tether
