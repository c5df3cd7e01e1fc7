/*
 * Keeps a value within its range and mirrors it into the horizontal anchors of the fill and the
 * handle, leaving their placement to RectTransform's layout. Step stores through SetValue, while
 * ValueAt only computes a value and leaves storing it to the caller. Listeners hear from SetValue
 * alone: a direct write to the field moves the fill without telling them.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/scene/TypeRegistry.h"

namespace tether {

void Slider::SetValue(float v) {
  if (wholeNumbers) v = std::round(v);
  const float before = value;
  value = minValue <= maxValue ? Clamp(v, minValue, maxValue) : Clamp(v, maxValue, minValue);
  UpdateFill();
  // Compared after clamping, so pushing against an end of the range stays silent.
  if (value != before) {
    for (const auto& listener : listeners_) listener(value);
  }
}

void Slider::Step(int direction) {
  float delta = navigationStep * std::abs(maxValue - minValue);
  // Without the minimum, a range of 0..5 at step 0.05 would round 0.25 to 0 and never move.
  if (wholeNumbers) delta = std::max(1.0f, std::round(delta));
  // Up is toward maxValue, whichever way round the range is given.
  const float sign = (maxValue >= minValue) == (direction > 0) ? 1.0f : -1.0f;
  if (direction != 0) SetValue(value + sign * delta);
}

float Slider::ValueAt(Vec2 point, Vec2 screen) const {
  const RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return value;
  const UiRect r = rt->ScreenRect(screen);
  const float w = r.size().x;
  // A rectangle without width yields minValue instead of dividing by zero.
  const float t = w > 0 ? Clamp((point.x - r.min.x) / w, 0, 1) : 0;
  return minValue + t * (maxValue - minValue);
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  // A reversed range works too, as both signs flip: 7 in 10..0 is -3 / -10 = 0.3.
  return Clamp((value - minValue) / (maxValue - minValue), 0, 1);
}

void Slider::UpdateFill() {
  // Scene code writes `value` directly too; the fill catches up once per frame.
  if (RectTransform* fill = fillRect.Get()) {
    fill->anchorMin.x = 0;
    fill->anchorMax.x = normalizedValue();
  }
  if (RectTransform* handle = handleRect.Get()) {
    handle->anchorMin.x = handle->anchorMax.x = normalizedValue();
  }
}

TETHER_REGISTER(Slider, "Slider",
                .Field("value", &Slider::value)
                .Field("minValue", &Slider::minValue)
                .Field("maxValue", &Slider::maxValue)
                .Field("fillRect", &Slider::fillRect)
                .Doc("an object with a RectTransform")
                .Field("handleRect", &Slider::handleRect)
                .Doc("an object with a RectTransform")
                .Field("interactable", &Slider::interactable)
                .Doc("the pointer drags it, and the gamepad and the keys can focus it")
                .Field("wholeNumbers", &Slider::wholeNumbers)
                .Field("navigationStep", &Slider::navigationStep)
                .Doc("a left or right press on the focused slider moves it by this fraction of the range")
                .State("focused", &Slider::focused)
                .Operation("SetValue", &Slider::SetValue));

}  // namespace tether
