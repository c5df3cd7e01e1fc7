#pragma once
// A double-tap detector that feeds the character's dash step a second press arriving within
// its own (longer) window.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tether {

template <class C>
struct Registration;

class Player;

class DoubleClick final : public Component {
 public:
  DoubleClick() : doubleClickTimelimit(0.25) {}

  double doubleClickTimelimit;  ///< window for the second press, seconds
  Ref<Player> player;           ///< whose dash step a double press calls

  void Update() override;

  /// Watches every frame for a press and then waits out the window it opens.
  Sequence ClickListener();
  /// The window after one press: a second press in a later frame calls the dash step.
  Sequence MouseClick();

 private:
  friend struct Registration<DoubleClick>;
  SequenceId listener;
};

}  // namespace tether
