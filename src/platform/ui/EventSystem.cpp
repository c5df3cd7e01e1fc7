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
  Ref<Slider> focusSlider;             // the focus is on a slider instead of a button
  bool focusShown = false;
  bool padPress = false;               // the held press is a gamepad's, aimed at the focus
  bool padMode = false;                // the player last used the gamepad or the keys
  std::vector<Ref<Button>> reachable;  // last frame's, to see which buttons appeared
  std::vector<Button*> reachableNow;   // this frame's, kept for its capacity
  std::vector<Slider*> slidersNow;     // the sliders the focus can reach this frame
  std::vector<Vec2> centres;           // where the focus can go, for a direction's move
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
    state.slidersNow.reserve(kButtons);
    state.centres.reserve(2 * kButtons);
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

template <class T>
bool Contains(const std::vector<T*>& v, const T* x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

void SetFocus(PointerState& state, Button* b, bool shown) {
  if (Button* old = state.focus.Get()) old->focused = false;
  if (Slider* old = state.focusSlider.Get()) old->focused = false;
  state.focus = b;
  state.focusSlider = nullptr;
  state.focusShown = shown && b;
  if (b) b->focused = state.focusShown;
}

void SetSliderFocus(PointerState& state, Slider* s) {
  SetFocus(state, nullptr, false);
  state.focusSlider = s;
  state.focusShown = s != nullptr;
  if (s) s->focused = true;
}

bool HasFocus(const PointerState& state) { return state.focus.Get() || state.focusSlider.Get(); }

// Touch and mouse hide the focus; it stays where it was for the next gamepad or key press.
void HideFocus(PointerState& state) {
  state.focusShown = false;
  if (Button* b = state.focus.Get()) b->focused = false;
  if (Slider* s = state.focusSlider.Get()) s->focused = false;
}

Vec2 CentreOf(const Component& widget, Vec2 screen) {
  const RectTransform* rt = widget.GetComponent<RectTransform>();
  return rt ? rt->ScreenRect(screen).center() : screen * 0.5f;
}

// The first choice of what the focus can reach: the top row, then the left.
void FocusFirst(PointerState& state, const std::vector<Button*>& buttons, const std::vector<Slider*>& sliders,
                Vec2 screen) {
  const Component* best = nullptr;
  Vec2 at{};
  auto consider = [&](const Component* widget) {
    const Vec2 c = CentreOf(*widget, screen);
    if (!best || c.y < at.y - 1 || (std::abs(c.y - at.y) <= 1 && c.x < at.x)) {
      best = widget;
      at = c;
    }
  };
  for (const Button* b : buttons) consider(b);
  for (const Slider* s : sliders) consider(s);
  for (Slider* s : sliders) {
    if (s == best) return SetSliderFocus(state, s);
  }
  for (Button* b : buttons) {
    if (b == best) return SetFocus(state, b, true);
  }
  SetFocus(state, nullptr, false);
}

// A widget the pointer can land on, with its screen rectangle: a clickable button, a draggable
// slider or a click-blocking image (an object may be more than one).
struct HitTarget {
  GameObject* object;
  UiRect rect;
  Button* button;  // enabled and interactable, else null
  Slider* slider;  // enabled and interactable, else null
  bool blocks;
};

// The interface's hit targets in draw order (the last is on top), in one walk.
void CollectHitTargets(World& world, Vec2 screen, std::vector<HitTarget>& out) {
  out.clear();
  static std::vector<Canvas*> canvases;  // kept for its capacity
  Canvas::RootCanvases(world, canvases);
  for (Canvas* canvas : canvases) {
    canvas->VisitInDrawOrder([&](GameObject& o) {
      Button* b = o.GetComponent<Button>();
      if (b && !(b->enabled() && b->interactable)) b = nullptr;
      Slider* s = o.GetComponent<Slider>();
      if (s && !(s->enabled() && s->interactable)) s = nullptr;
      const bool blocks = BlocksClicks(o);
      if (!b && !s && !blocks) return;
      const RectTransform* rt = o.GetComponent<RectTransform>();
      if (!rt) return;
      out.push_back({&o, rt->ScreenRect(screen), b, s, blocks});
    });
  }
}

// Room for every widget of a screen, so that a panel opening in play allocates nothing.
std::vector<HitTarget>& TargetList() {
  static std::vector<HitTarget> targets = [] {
    std::vector<HitTarget> v;
    v.reserve(512);
    return v;
  }();
  return targets;
}

// The topmost button or blocker under the point: its button, or null.
Button* TopButton(const std::vector<HitTarget>& targets, Vec2 point) {
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    if ((it->button || it->blocks) && it->rect.Contains(point)) return it->button;
  }
  return nullptr;
}

// The topmost slider under the point; a blocker drawn over it covers it, its own children do not.
Slider* TopSlider(const std::vector<HitTarget>& targets, Vec2 point) {
  Slider* top = nullptr;
  for (const HitTarget& t : targets) {
    if (!(t.slider || t.blocks) || !t.rect.Contains(point)) continue;
    if (t.slider) {
      top = t.slider;
    } else if (top && !IsInside(*t.object, *top->gameObject())) {
      top = nullptr;
    }
  }
  return top;
}

bool OnScreen(Vec2 c, Vec2 screen) { return c.x >= 0 && c.y >= 0 && c.x <= screen.x && c.y <= screen.y; }

// Buttons the focus can reach, in draw order: parked off the screen or covered by a panel drawn
// above them, they are out of reach for now.
void ReachableButtons(const std::vector<HitTarget>& targets, Vec2 screen, std::vector<Button*>& out) {
  out.clear();
  for (const HitTarget& t : targets) {
    if (!Usable(t.button)) continue;
    const Vec2 c = t.rect.center();
    if (OnScreen(c, screen) && TopButton(targets, c) == t.button) out.push_back(t.button);
  }
}

// Interactable sliders the focus can reach: centre on the screen, neither covered by a panel nor
// under a button.
void ReachableSliders(const std::vector<HitTarget>& targets, Vec2 screen, std::vector<Slider*>& out) {
  out.clear();
  for (const HitTarget& t : targets) {
    Slider* s = t.slider;
    if (!s || !s->IsActiveAndEnabled()) continue;
    const Vec2 c = t.rect.center();
    if (OnScreen(c, screen) && TopSlider(targets, c) == s && !TopButton(targets, c)) out.push_back(s);
  }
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
  std::vector<HitTarget>& targets = TargetList();
  CollectHitTargets(world, screen, targets);
  return TopButton(targets, point);
}

std::vector<Button*> EventSystem::Reachable(World& world, Vec2 screen) {
  std::vector<Button*> out;
  Reachable(world, screen, out);
  return out;
}

void EventSystem::Reachable(World& world, Vec2 screen, std::vector<Button*>& out) {
  std::vector<HitTarget>& targets = TargetList();
  CollectHitTargets(world, screen, targets);
  ReachableButtons(targets, screen, out);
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
  std::vector<HitTarget>& targets = TargetList();
  CollectHitTargets(world, screen, targets);
  return TopSlider(targets, point);
}
Button* EventSystem::FocusedButton(World& world) { return State(world).focus.Get(); }
Slider* EventSystem::FocusedSlider(World& world) { return State(world).focusSlider.Get(); }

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
  // One walk of the interface finds what the focus can reach; a press below walks it afresh,
  // since a shortcut's click may have changed it.
  std::vector<HitTarget>& targets = TargetList();
  CollectHitTargets(w, screen, targets);
  std::vector<Button*>& reachable = state.reachableNow;
  ReachableButtons(targets, screen, reachable);
  std::vector<Slider*>& sliders = state.slidersNow;
  ReachableSliders(targets, screen, sliders);

  // The focus follows what can be reached: a panel's first choice takes it when it appears
  // under gamepad or key play; a focus that went out of reach is dropped.
  const Button* fb = state.focus.Get();
  const Slider* fs = state.focusSlider.Get();
  if (!(fb && Contains(reachable, fb)) && !(fs && Contains(sliders, fs))) SetFocus(state, nullptr, false);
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
    if (Slider* s = state.focusSlider.Get()) {
      SetSliderFocus(state, s);
    } else if (Button* b = state.focus.Get()) {
      SetFocus(state, b, true);
    } else {
      FocusFirst(state, reachable, sliders, screen);
    }
  };

  // Directions move the focus (the first press only shows it).
  static constexpr struct {
    const char* name;
    Vec2 dir;
  } kDirections[] = {{"NavUp", {0, -1}}, {"NavDown", {0, 1}}, {"NavLeft", {-1, 0}}, {"NavRight", {1, 0}}};
  for (const auto& d : kDirections) {
    if (!input.GetButtonDown(d.name)) continue;
    state.padMode = true;
    if (!HasFocus(state) || !state.focusShown) {
      showFocus();
      continue;
    }
    // Left and right move a focused slider; up and down leave it.
    Slider* slider = state.focusSlider.Get();
    if (slider && d.dir.y == 0) {
      slider->Step(d.dir.x > 0 ? 1 : -1);
      continue;
    }
    const Component* from = slider ? static_cast<const Component*>(slider) : state.focus.Get();
    std::vector<Vec2>& centres = state.centres;
    centres.clear();
    for (const Button* b : reachable) centres.push_back(ScreenCenter(*b, screen));
    for (const Slider* s : sliders) centres.push_back(CentreOf(*s, screen));
    const int next = NextInDirection(CentreOf(*from, screen), d.dir, centres);
    if (next < 0) continue;
    const auto i = static_cast<std::size_t>(next);
    if (i < reachable.size()) {
      SetFocus(state, reachable[i], true);
    } else {
      SetSliderFocus(state, sliders[i - reachable.size()]);
    }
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
      HideFocus(state);
    }
  }

  if (input.GetButtonDown("Submit")) {
    if (Button* f = state.focus.Get(); f && state.focusShown)
      f->Click();
    else if (!state.focusSlider.Get() || !state.focusShown)  // a focused slider has nothing to click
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
      } else if (state.focusSlider.Get() && state.focusShown) {
        input.CapturePointer();  // on a focused slider it is the UI's, and does nothing
      } else if (!PadTaps(w) && !reachable.empty()) {
        showFocus();
        input.CapturePointer();
      }
    } else {
      state.padMode = false;
      HideFocus(state);  // touch and mouse hide the focus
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
