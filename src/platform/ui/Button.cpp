#include "platform/ui/Button.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/scene/TypeRegistry.h"

namespace tether {

void Button::Click() {
  ++clicks;
  if (!clickSound.empty()) {
    // A source on the button plays it as a UI sound; without one it is heard at the button.
    if (AudioSource* source = GetComponent<AudioSource>()) {
      source->PlayOneShot(clickSound);
    } else {
      AudioSource::PlayClipAtPoint(clickSound, gameObject() ? transform().position() : Vec3{});
    }
  }
  // Copies: a bound operation may change this button's bindings or listeners.
  const std::vector<Binding> bindings = onClick;
  for (const Binding& b : bindings) b.Invoke();
  const auto listeners = listeners_;
  for (const auto& l : listeners) l();
}

Color Button::CurrentTint() const {
  if (!interactable) return disabledColor;
  return pressed ? pressedColor : normalColor;
}

TETHER_REGISTER(Button, "Button",
                .Field("interactable", &Button::interactable)
                .Field("onClick", &Button::onClick)
                .Doc("bindings called on a click (see Binding.h)")
                .Field("normalColor", &Button::normalColor)
                .Field("pressedColor", &Button::pressedColor)
                .Field("disabledColor", &Button::disabledColor)
                .Field("clickSound", &Button::clickSound)
                .Field("shortcuts", &Button::shortcuts)
                .Doc("virtual button names that press it")
                .Field("selectOnShow", &Button::selectOnShow)
                .State("focused", &Button::focused)
                .State("pressed", &Button::pressed)
                .State("clicks", &Button::clicks)
                .Operation("Click", &Button::Click));

}  // namespace tether
