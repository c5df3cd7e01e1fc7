#include "platform/ui/HoldButton.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace tether {

namespace {
Color Multiply(Color p, Color q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }
}  // namespace

void HoldButton::Update() {
  const Input& input = world().input();
  const RectTransform* rt = GetComponent<RectTransform>();
  // The same rectangle test the event system uses for buttons, on the same screen size.
  const bool inside = rt && rt->ScreenRect(Canvas::ScreenSize()).Contains(input.mousePosition());
  SetPressed(input.GetMouseButton() && inside);
}

void HoldButton::OnDisable() { SetPressed(false); }

void HoldButton::SetPressed(bool value) {
  if (value == pressed) return;
  pressed = value;
  // Queued events take effect at the start of the next frame, like a key would.
  if (value) {
    heldButton_ = button;
    world().input().QueueButton(heldButton_, true);
  } else {
    world().input().QueueButton(heldButton_, false);
  }
  ApplyTint();
}

void HoldButton::ApplyTint() {
  Image* image = GetComponent<Image>();
  if (!image) return;
  // The image's colour from the scene is the base; the tints multiply it like a Button's do.
  if (!imageColorKnown_) {
    imageColor_ = image->color;
    imageColorKnown_ = true;
  }
  image->color = Multiply(imageColor_, pressed ? pressedColor : normalColor);
}

TETHER_REGISTER(HoldButton, "HoldButton",
                .Field("button", &HoldButton::button)
                .Doc("virtual button name")
                .Field("normalColor", &HoldButton::normalColor)
                .Field("pressedColor", &HoldButton::pressedColor)
                .State("pressed", &HoldButton::pressed));

}  // namespace tether
