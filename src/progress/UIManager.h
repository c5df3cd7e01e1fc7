#pragma once

#include "platform/core/Component.h"

namespace tether {

// Two plain scene-change buttons: back to the menu, or the same level again. Neither plays a
// sound, saves or touches the time scale.
class UIManager : public Component {
 public:
  void Home();
  void Restart();
};

}  // namespace tether
