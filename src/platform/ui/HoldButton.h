#pragma once
// An on-screen control that holds a virtual button (by default "Fire1") down for as long as the
// primary pointer is held inside its rectangle, so touch players get what the key gives on a
// keyboard. It only watches the pointer: game code still sees the tap.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tether {

class HoldButton : public Component {
 public:
  std::string button = "Fire1";                ///< the virtual button it feeds
  Color normalColor{1, 1, 1, 1};               ///< tints multiplying the Image's own colour
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};

  bool pressed = false;                        ///< holding the button down right now (run-time)

  void Start() override { ApplyTint(); }
  void Update() override;
  /// Releases a held button: a control that goes away must not leave it stuck down.
  void OnDisable() override;

 private:
  void SetPressed(bool value);
  void ApplyTint();

  std::string heldButton_;  // the name pressed, released even if `button` changes meanwhile
  Color imageColor_{1, 1, 1, 1};
  bool imageColorKnown_ = false;
};

}  // namespace tether
