#include "platform/ui/EventSystem.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/input/Input.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/core/Ref.h"
#include "platform/anim/TweenRunner.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace tether {

namespace {
// Pointer state of the world's UI; one per process since one world runs at a time.
struct PointerState {
  const World* world = nullptr;
  std::uint64_t frame = ~std::uint64_t{0};
  Ref<Button> pressed;
  Ref<Slider> dragged;
};
PointerState& State(const World& world) {
  static PointerState state;
  if (state.world != &world) state = PointerState{&world};
  return state;
}

bool BlocksClicks(const GameObject& o) {
  const Image* img = o.GetComponent<Image>();
  if (img && img->enabled() && img->raycastTarget) return true;
  const RawImage* raw = o.GetComponent<RawImage>();
  return raw && raw->enabled() && raw->raycastTarget;
}
bool IsInside(const GameObject& o, const GameObject& ancestor) {
  for (const GameObject* p = o.parent(); p; p = p->parent()) {
    if (p == &ancestor) return true;
  }
  return false;
}
}  // namespace

Button* EventSystem::ButtonAt(World& world, Vec2 point, Vec2 screen) {
  // Walk everything in draw order; the last hit is the one on top.
  Button* top = nullptr;
  for (Canvas* canvas : Canvas::RootCanvases(world)) {
    canvas->VisitInDrawOrder([&](GameObject& o) {
      Button* b = o.GetComponent<Button>();
      const bool clickable = b && b->enabled() && b->interactable;
      if (!clickable && !BlocksClicks(o)) return;
      const RectTransform* rt = o.GetComponent<RectTransform>();
      if (!rt || !rt->ScreenRect(screen).Contains(point)) return;
      top = clickable ? b : nullptr;
    });
  }
  return top;
}

Button* EventSystem::PressedButton(World& world) { return State(world).pressed.Get(); }

Slider* EventSystem::SliderAt(World& world, Vec2 point, Vec2 screen) {
  Slider* top = nullptr;
  for (Canvas* canvas : Canvas::RootCanvases(world)) {
    canvas->VisitInDrawOrder([&](GameObject& o) {
      Slider* s = o.GetComponent<Slider>();
      const bool draggable = s && s->enabled() && s->interactable;
      if (!draggable && !BlocksClicks(o)) return;
      const RectTransform* rt = o.GetComponent<RectTransform>();
      if (!rt || !rt->ScreenRect(screen).Contains(point)) return;
      // A click-blocking image drawn over the slider covers it; its own children do not.
      if (draggable) {
        top = s;
      } else if (top && !IsInside(o, *top->gameObject())) {
        top = nullptr;
      }
    });
  }
  return top;
}

void EventSystem::Update() {
  World& w = world();
  TweenRunner::Of(w).Tick();
  PointerState& state = State(w);
  if (state.frame == w.frame()) return;  // another event system already handled this frame
  state.frame = w.frame();

  const Input& input = w.input();
  const Vec2 screen = Canvas::ScreenSize();
  if (input.GetMouseButtonDown()) {
    if (Button* old = state.pressed.Get()) old->pressed = false;
    Button* hit = ButtonAt(w, input.mousePosition(), screen);
    state.pressed = hit;
    if (hit) hit->pressed = true;
    state.dragged = hit ? nullptr : SliderAt(w, input.mousePosition(), screen);
  }
  if (Slider* s = state.dragged.Get()) {
    if (s->IsActiveAndEnabled() && s->interactable) s->SetValue(s->ValueAt(input.mousePosition(), screen));
    if (input.GetMouseButtonUp() || !input.GetMouseButton()) state.dragged = nullptr;
  }
  if (input.GetMouseButtonUp()) {
    Button* held = state.pressed.Get();
    state.pressed = nullptr;
    if (!held) return;
    held->pressed = false;
    // A click needs the release over the same button, and the button still clickable.
    if (held->IsActiveAndEnabled() && held->interactable && ButtonAt(w, input.mousePosition(), screen) == held) {
      held->Click();
    }
  }
}

Button* FindButtonByName(World& world, std::string_view name) {
  for (GameObject* o : world.AllObjects()) {
    if (o->name != name || !o->activeInHierarchy()) continue;
    if (Button* b = o->GetComponent<Button>(); b && b->IsActiveAndEnabled()) return b;
  }
  return nullptr;
}

Vec2 ScreenCenter(const Button& button, Vec2 screen) {
  const RectTransform* rt = button.GetComponent<RectTransform>();
  return rt ? rt->ScreenRect(screen).center() : screen * 0.5f;
}

// No scene keys: the component only marks the scene as one that takes clicks.
TETHER_REGISTER(EventSystem, "EventSystem", );

}  // namespace tether
