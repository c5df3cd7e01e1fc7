/*
 * Each frame a held pointer's vertical distance from its press point, as a share of screen height,
 * becomes an axis value, queued to the input only when it changes.
 */
#include "platform/ui/DragAxis.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/scene/TypeRegistry.h"

namespace tether {

float DragAxis::ValueOf(float up, float full, float dead) {
  const float size = std::abs(up);
  if (size <= dead) return 0;
  const float push = full > dead ? (size - dead) / (full - dead) : 1.0f;
  return std::copysign(Clamp(push, 0, 1), up);
}

void DragAxis::Update() {
  const Input& in = world().input();
  if (in.GetMouseButtonDown()) pressedAt_ = in.mousePosition();
  if (!in.GetMouseButton()) {
    Set(0);
    return;
  }
  // Screen y grows downward: a drag up is a smaller y.
  const float up = (pressedAt_.y - in.mousePosition().y) / static_cast<float>(Screen::height());
  Set(ValueOf(up, fullDrag, deadZone));
}

void DragAxis::OnDisable() { Set(0); }

void DragAxis::Set(float v) {
  // Repeated zeros while nothing is held queue no events.
  if (v == value) return;
  value = v;
  world().input().QueueAxis(axis, v);
}

TETHER_REGISTER(DragAxis, "DragAxis",
                .Field("axis", &DragAxis::axis)
                .Field("fullDrag", &DragAxis::fullDrag)
                .Doc("share of the screen height for a full axis")
                .Field("deadZone", &DragAxis::deadZone)
                .Doc("share of the screen height")
                .State("value", &DragAxis::value));

}  // namespace tether
