/*
 * Turns a queue of backend events into per-frame control states. The Queue methods only append;
 * BeginFrame moves events into the held state and the down and up edges that the getters read, and
 * EndFrame clears those edges, so each frame needs both calls in that order. TakePending empties
 * the queue before BeginFrame sees it, so the game's controls stay as they were.
 */
#include "platform/input/Input.h"

#include <set>
#include <utility>

namespace tether {

// A control that was never queued reads as not held, through one shared blank entry, so asking
// about a name adds nothing to the map.
const Input::Control& Input::Find(const std::map<std::string, Control, std::less<>>& m, std::string_view name) {
  static const Control none;
  auto it = m.find(name);
  return it == m.end() ? none : it->second;
}

float Input::GetAxis(std::string_view axis) const {
  auto it = axes_.find(axis);
  return it == axes_.end() ? 0.0f : it->second;
}

// Edges come only from a change of state: a repeated press of a held key sets no second down, and
// a release of a free one sets no up.
void Input::Apply(Control& c, bool pressed) {
  if (pressed && !c.held) {
    c.held = true;
    c.down = true;
  } else if (!pressed && c.held) {
    c.held = false;
    c.up = true;
  }
}

void Input::QueuePointer(bool pressed, Vec2 p) { queue_.push_back({Kind::Pointer, "", pressed, 0, p}); }
void Input::QueuePadPointer(bool pressed) { queue_.push_back({Kind::Pointer, "", pressed, 0, {}, true}); }
void Input::QueuePointerMove(Vec2 p) { queue_.push_back({Kind::Move, "", false, 0, p}); }
void Input::QueueKey(std::string key, bool pressed) { queue_.push_back({Kind::Key, std::move(key), pressed, 0, {}}); }
void Input::QueueButton(std::string b, bool pressed) { queue_.push_back({Kind::Button, std::move(b), pressed, 0, {}}); }
void Input::QueueAxis(std::string axis, float value) { queue_.push_back({Kind::Axis, std::move(axis), false, value, {}}); }

void Input::Queue(Event e) { queue_.push_back(std::move(e)); }

std::deque<Input::Event> Input::TakePending() {
  std::deque<Event> out;
  out.swap(queue_);
  // The pointer is still followed, so that a release reported where the pointer is lands
  // where the overlay saw the press.
  for (const Event& e : out) {
    if (e.kind == Kind::Pointer || e.kind == Kind::Move) pointerPosition_ = e.position;
  }
  return out;
}

void Input::BeginFrame() {
  // Take events in order until one would change a control a second time this frame.
  std::set<std::pair<int, std::string>> changed;
  while (!queue_.empty()) {
    const Event& e = queue_.front();
    const std::pair<int, std::string> id{static_cast<int>(e.kind), e.name};
    if (e.kind == Kind::Move) {
      pointerPosition_ = e.position;
      queue_.pop_front();
      continue;
    }
    // Stops the whole queue, not just this control, so order is kept. With K down, K up and J down
    // queued, this frame takes K down and the next takes the other two.
    if (changed.count(id)) break;
    changed.insert(id);
    switch (e.kind) {
      case Kind::Pointer:
        if (!e.pad) pointerPosition_ = e.position;
        // Set only when a press begins, so the answer holds for the whole press.
        if (e.pressed && !pointer_.held) fromPad_ = e.pad;
        Apply(pointer_, e.pressed);
        break;
      case Kind::Key: Apply(keys_[e.name], e.pressed); break;
      case Kind::Button: Apply(buttons_[e.name], e.pressed); break;
      case Kind::Axis: axes_[e.name] = e.value; break;
      case Kind::Move: break;
    }
    queue_.pop_front();
  }
}

void Input::EndFrame() {
  if (!pointer_.held) captured_ = false;  // a captured press stays hidden through its release
  pointer_.down = pointer_.up = false;
  for (auto* m : {&keys_, &buttons_}) {
    for (auto& [name, c] : *m) c.down = c.up = false;
  }
}

void Input::ReleaseAll() {
  queue_.clear();
  // Leaves an up edge behind, so game code sees the release until EndFrame clears it.
  if (pointer_.held) { pointer_.held = false; pointer_.up = true; }
  for (auto* m : {&keys_, &buttons_}) {
    for (auto& [name, c] : *m) {
      if (c.held) { c.held = false; c.up = true; }
    }
  }
  axes_.clear();
}

}  // namespace tether
