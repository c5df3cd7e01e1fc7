#pragma once
// A clickable widget: a press and a release over it call its bound operations (scene data)
// and its code listeners. Its Image (or Text) on the same object is tinted by state.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Binding.h"
#include "platform/core/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/core/Math.h"

namespace tether {

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<Binding> onClick;            ///< called in order on every click
  Color normalColor{1, 1, 1, 1};           ///< tints multiplying the widget's own colour
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  SoundRef clickSound;                     ///< optional one-shot on click
  /// Virtual buttons that click this button while it can be reached ("Pause", "Cancel").
  std::vector<std::string> shortcuts;
  /// Takes the focus when it appears while the player uses a gamepad or the keys (a panel's
  /// first choice).
  bool selectOnShow = false;

  bool pressed = false;                    ///< held down by the pointer right now (run-time)
  int clicks = 0;                          ///< clicks so far (run-time, for the dump)
  bool focused = false;                    ///< has the visible gamepad/keyboard focus (run-time)

  void SetInteractable(bool value) { interactable = value; if (!value) pressed = false; }
  /// Code-side click handlers, called after the bound operations.
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }

  /// What a click does: the sound, the bound operations, the listeners. The event system calls
  /// it; scripts and tests may too.
  void Click();
  Color CurrentTint() const;

  void OnDisable() override { pressed = false; focused = false; }

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace tether
