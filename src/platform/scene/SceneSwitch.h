#pragma once
// A data-driven scene change for buttons and animation events: Load(N) loads scene N at the
// end of the frame. (Game flow with rules of its own lives in the game's controllers.)
#include "platform/core/Component.h"

namespace tether {

class SceneSwitch : public Component {
 public:
  void Load(int buildIndex);
};

}  // namespace tether
