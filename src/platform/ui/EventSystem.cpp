#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/TweenRunner.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace tether {

namespace {
// UI input state of the world; one per process since one world runs at a time.
struct PointerState {
  const World* world = nullptr;
  std::uint64_t frame = ~std::uint64_t{0};
  Ref<Button> pressed;
  Ref<Slider> dragged;
  Ref<Button> focus;
  bool focusShown = false;
  bool padPress = false;               // the held press is a gamepad's, aimed at the focus
  bool padMode = false;                // the player last used the gamepad or the keys
  std::vector<Ref<Button>> reachable;  // last frame's, to see which buttons appeared
  std::vector<Button*> reachableNow;   // this frame's, kept for its capacity
};
PointerState& Slot() {
  static PointerState state;
  return state;
}
PointerState& State(const World& world) {
  // Dropped with its world, so that a world made later at the same address starts afresh.
  static const bool hooked = (World::AddTeardownHook([] { Slot() = PointerState{}; }), true);
  (void)hooked;
  PointerState& state = Slot();
  if (state.world != &world) {
    state = PointerState{&world};
    // Room for every button of a screen, so that a panel opening in play allocates nothing.
    constexpr std::size_t kButtons = 128;
    state.reachable.reserve(kButtons);
    state.reachableNow.reserve(kButtons);
  }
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

bool Usable(const Button* b) { return b && b->IsActiveAndEnabled() && b->interactable; }

bool Contains(const std::vector<Button*>& v, const Button* b) { return std::find(v.begin(), v.end(), b) != v.end(); }

void SetFocus(PointerState& state, Button* b, bool shown) {
  if (Button* old = state.focus.Get()) old->focused = false;
  state.focus = b;
  state.focusShown = shown && b;
  if (b) b->focused = state.focusShown;
}

// The first choice of a set of buttons: the top row, then the left.
Button* FirstOf(const std::vector<Button*>& buttons, Vec2 screen) {
  Button* best = nullptr;
  Vec2 at{};
  for (Button* b : buttons) {
    const Vec2 c = ScreenCenter(*b, screen);
    if (!best || c.y < at.y - 1 || (std::abs(c.y - at.y) <= 1 && c.x < at.x)) {
      best = b;
      at = c;
    }
  }
  return best;
}

// The first active, enabled event system of the world in creation order, as a walk over its
// objects would find it (asked every frame: reads the live event systems, makes no list).
const EventSystem* FirstEventSystem(World& world) {
  const EventSystem* found = nullptr;
  EventSystem::ForEachLive([&](const EventSystem& e) {
    const GameObject* o = e.gameObject();
    if (!o || &o->world() != &world || o->IsDestroyed() || !o->activeInHierarchy()) return;
    if (!e.IsActiveAndEnabled() || o->GetComponent<EventSystem>() != &e) return;
    if (!found || o->serial() < found->gameObject()->serial()) found = &e;
  });
  return found;
}

bool EventSystemPresent(World& world) { return FirstEventSystem(world) != nullptr; }

bool PadTaps(World& world) {
  const EventSystem* e = FirstEventSystem(world);
  return e && e->padTaps;
}
}  // namespace

Button* EventSystem::ButtonAt(World& world, Vec2 point, Vec2 screen) {
  // Walk everything in draw order; the last hit is the one on top.
  Button* top = nullptr;
  static std::vector<Canvas*> canvases;  // kept for its capacity: asked for every button, every frame
  Canvas::RootCanvases(world, canvases);
  for (Canvas* canvas : canvases) {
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

std::vector<Button*> EventSystem::Reachable(World& world, Vec2 screen) {
  std::vector<Button*> out;
  Reachable(world, screen, out);
  return out;
}

void EventSystem::Reachable(World& world, Vec2 screen, std::vector<Button*>& out) {
  out.clear();
  static std::vector<Canvas*> canvases;  // ButtonAt below has a list of its own
  Canvas::RootCanvases(world, canvases);
  for (Canvas* canvas : canvases) {
    canvas->VisitInDrawOrder([&](GameObject& o) {
      Button* b = o.GetComponent<Button>();
      if (!Usable(b) || !o.GetComponent<RectTransform>()) return;
      // Parked off the screen, or covered by a panel drawn above it: out of reach for now.
      const Vec2 c = ScreenCenter(*b, screen);
      if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) return;
      if (ButtonAt(world, c, screen) != b) return;
      out.push_back(b);
    });
  }
}

int EventSystem::NextInDirection(Vec2 from, Vec2 dir, const std::vector<Vec2>& candidates) {
  // Those within 45 degrees of the direction come first; the others only when none is.
  int best = -1;
  float bestScore = 0;
  bool bestInCone = false;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const Vec2 d = candidates[i] - from;
    const float ahead = d.x * dir.x + d.y * dir.y;
    if (ahead <= 1) continue;  // behind, beside or the same place
    const float sideways = std::abs(d.x * dir.y - d.y * dir.x);
    const float score = ahead + 2 * sideways;
    const bool inCone = sideways <= ahead;
    if (best < 0 || (inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
      best = static_cast<int>(i);
      bestScore = score;
      bestInCone = inCone;
    }
  }
  return best;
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
Button* EventSystem::FocusedButton(World& world) { return State(world).focus.Get(); }

void EventSystem::Update() {
  TweenRunner::Of(world()).Tick();
  Route(world());
}

void EventSystem::Route(World& w) {
  PointerState& state = State(w);
  if (state.frame == w.frame()) return;  // already handled this frame
  if (!EventSystemPresent(w)) return;
  state.frame = w.frame();

  Input& input = w.input();
  const Vec2 screen = Canvas::ScreenSize();
  std::vector<Button*>& reachable = state.reachableNow;
  Reachable(w, screen, reachable);

  // The focus follows what can be reached: a panel's first choice takes it when it appears
  // under gamepad or key play; a focus that went out of reach is dropped.
  if (Button* f = state.focus.Get(); !f || !Contains(reachable, f)) SetFocus(state, nullptr, false);
  if (state.padMode) {
    for (Button* b : reachable) {
      const bool appeared = std::none_of(state.reachable.begin(), state.reachable.end(),
                                         [b](const Ref<Button>& r) { return r.Get() == b; });
      if (b->selectOnShow && appeared) {
        SetFocus(state, b, true);
        break;
      }
    }
  }
  state.reachable.assign(reachable.begin(), reachable.end());
  auto showFocus = [&] {
    state.padMode = true;
    SetFocus(state, state.focus.Get() ? state.focus.Get() : FirstOf(reachable, screen), true);
  };

  // Directions move the focus (the first press only shows it).
  static constexpr struct {
    const char* name;
    Vec2 dir;
  } kDirections[] = {{"NavUp", {0, -1}}, {"NavDown", {0, 1}}, {"NavLeft", {-1, 0}}, {"NavRight", {1, 0}}};
  for (const auto& d : kDirections) {
    if (!input.GetButtonDown(d.name)) continue;
    state.padMode = true;
    Button* from = state.focus.Get();
    if (!from || !state.focusShown) {
      showFocus();
      continue;
    }
    std::vector<Vec2> centres;
    for (Button* b : reachable) centres.push_back(ScreenCenter(*b, screen));
    const int next = NextInDirection(ScreenCenter(*from, screen), d.dir, centres);
    if (next >= 0) SetFocus(state, reachable[static_cast<std::size_t>(next)], true);
  }

  // Shortcuts click the topmost reachable button that lists them.
  for (const char* name : {"Pause", "Cancel"}) {
    if (!input.GetButtonDown(name)) continue;
    Button* target = nullptr;
    for (Button* b : reachable) {
      if (std::find(b->shortcuts.begin(), b->shortcuts.end(), name) != b->shortcuts.end()) target = b;
    }
    state.padMode = true;  // panels that this opens may take the focus
    if (target) {
      target->Click();
    } else if (std::string_view(name) == "Cancel") {
      SetFocus(state, state.focus.Get(), false);
    }
  }

  if (input.GetButtonDown("Submit")) {
    if (Button* f = state.focus.Get(); f && state.focusShown)
      f->Click();
    else
      showFocus();
  }

  if (input.PointerPressed()) {
    if (Button* old = state.pressed.Get()) old->pressed = false;
    state.pressed = nullptr;
    state.dragged = nullptr;
    state.padPress = false;
    Button* hit = nullptr;
    if (input.PointerFromPad()) {
      state.padMode = true;
      // A gamepad press has no place: it is the focused button's, or the game's tap.
      if (state.focus.Get() && state.focusShown) {
        hit = state.focus.Get();
        state.padPress = true;
      } else if (!PadTaps(w) && !reachable.empty()) {
        showFocus();
        input.CapturePointer();
      }
    } else {
      state.padMode = false;
      SetFocus(state, state.focus.Get(), false);  // touch and mouse hide the focus
      hit = ButtonAt(w, input.mousePosition(), screen);
      state.dragged = hit ? nullptr : SliderAt(w, input.mousePosition(), screen);
      if (state.dragged.Get()) input.CapturePointer();
    }
    state.pressed = hit;
    if (hit) {
      hit->pressed = true;
      input.CapturePointer();
    }
  }
  if (Slider* s = state.dragged.Get()) {
    if (s->IsActiveAndEnabled() && s->interactable) s->SetValue(s->ValueAt(input.mousePosition(), screen));
    if (input.PointerReleased() || !input.PointerHeld()) state.dragged = nullptr;
  }
  if (input.PointerReleased()) {
    Button* held = state.pressed.Get();
    const bool pad = state.padPress;
    state.pressed = nullptr;
    state.padPress = false;
    if (!held) return;
    held->pressed = false;
    // A click needs the release over the same button (a gamepad's: the focus still on it),
    // and the button still clickable.
    const bool over = pad ? state.focus.Get() == held : ButtonAt(w, input.mousePosition(), screen) == held;
    if (Usable(held) && over) held->Click();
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

TETHER_REGISTER(EventSystem, "EventSystem",
    .Field("padTaps", &EventSystem::padTaps)
    .Doc("a gamepad press with no focus shown is the game's tap; the levels set it, menus leave it off"));

}  // namespace tether
