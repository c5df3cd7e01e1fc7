#pragma once
// Input as game code sees it during one frame: the primary pointer (touch or mouse), keys,
// named axes ("Vertical") and virtual buttons ("Fire1"). Backends queue events; at the start
// of each frame they take effect, at most one change per control per frame, so a press and a
// release that arrive together are seen in two frames.
//
// Screen positions are pixels of the current screen, origin top-left, y down.
//
// The user interface sees the pointer first: a press that lands on a button (or a gamepad
// press while a button has the focus) is captured, and game code sees neither that press nor
// its release. Menu navigation arrives as the virtual buttons "Submit", "Cancel", "Pause",
// "NavUp", "NavDown", "NavLeft" and "NavRight", whatever device made them.
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace tether {

class Input {
 public:
  // --- Game side ------------------------------------------------------------------------
  bool GetMouseButtonDown(int button = 0) const { return button == 0 && pointer_.down && !captured_; }
  bool GetMouseButton(int button = 0) const { return button == 0 && pointer_.held && !captured_; }
  bool GetMouseButtonUp(int button = 0) const { return button == 0 && pointer_.up && !captured_; }
  Vec2 mousePosition() const { return pointerPosition_; }

  bool GetKeyDown(std::string_view key) const { return Find(keys_, key).down; }
  bool GetKey(std::string_view key) const { return Find(keys_, key).held; }
  bool GetKeyUp(std::string_view key) const { return Find(keys_, key).up; }

  bool GetButtonDown(std::string_view button) const { return Find(buttons_, button).down; }
  bool GetButton(std::string_view button) const { return Find(buttons_, button).held; }
  bool GetButtonUp(std::string_view button) const { return Find(buttons_, button).up; }

  float GetAxis(std::string_view axis) const;

  // --- User-interface side --------------------------------------------------------------
  /// The pointer whether or not the UI captured it.
  bool PointerPressed() const { return pointer_.down; }
  bool PointerHeld() const { return pointer_.held; }
  bool PointerReleased() const { return pointer_.up; }
  /// The pointer's current press came from a gamepad (it has no place of its own).
  bool PointerFromPad() const { return fromPad_; }
  /// This press belongs to the UI: hidden from game code until it is released.
  void CapturePointer() { captured_ = true; }
  bool PointerCaptured() const { return captured_; }

  // --- Backend side ---------------------------------------------------------------------
  void QueuePointer(bool pressed, Vec2 screenPosition);
  void QueuePointerMove(Vec2 screenPosition);
  /// A press or release of the pointer by a gamepad button, where the pointer already is.
  void QueuePadPointer(bool pressed);
  void QueueKey(std::string key, bool pressed);
  void QueueButton(std::string button, bool pressed);
  void QueueAxis(std::string axis, float value);

  /// Applies queued events (called by the world at the start of a frame).
  void BeginFrame();
  /// Clears this frame's edges.
  void EndFrame();
  /// Forgets held controls (the app lost focus).
  void ReleaseAll();

  enum class Kind { Pointer, Move, Key, Button, Axis };
  struct Event {
    Kind kind;
    std::string name;
    bool pressed = false;
    float value = 0;
    Vec2 position;
    bool pad = false;  ///< a pointer event made by a gamepad (no position of its own)
  };
  /// Events queued and not yet applied (the recorder reads them).
  const std::deque<Event>& pending() const { return queue_; }
  /// Takes every queued event away from the game (an overlay that covers the game, such as a
  /// rewarded video, handles them instead). The pointer position still follows them; no press
  /// or release reaches the game.
  std::deque<Event> TakePending();
  /// Queues an event taken earlier (a player stand-in that acts late hands it back).
  void Queue(Event e);

 private:
  struct Control {
    bool held = false, down = false, up = false;
  };
  static const Control& Find(const std::map<std::string, Control, std::less<>>& m, std::string_view name);
  static void Apply(Control& c, bool pressed);

  Control pointer_;
  Vec2 pointerPosition_;
  bool fromPad_ = false, captured_ = false;
  std::map<std::string, Control, std::less<>> keys_, buttons_;
  std::map<std::string, float, std::less<>> axes_;
  std::deque<Event> queue_;
};

}  // namespace tether
