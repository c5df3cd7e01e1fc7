#pragma once
// Turns a vertical drag of the held pointer into a named axis (by default "Vertical"), so that
// a touch player can climb a rope the way the up and down keys do: drag up for +1, down for
// −1, with a dead zone around the press point. Game code still sees the press and the hold.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tether {

class DragAxis : public Component {
 public:
  std::string axis = "Vertical";  ///< the axis it feeds
  float fullDrag = 0.12f;         ///< drag for a full push, a share of the screen height
  float deadZone = 0.03f;         ///< drag that still counts as none, a share of the screen height

  float value = 0;  ///< what it feeds right now (run-time)

  void Update() override;
  /// A control that goes away must not leave the axis pushed.
  void OnDisable() override;

  /// The axis value of a drag of `up` screen heights (negative: down).
  static float ValueOf(float up, float fullDrag, float deadZone);

 private:
  void Set(float v);
  Vec2 pressedAt_;
};

}  // namespace tether
