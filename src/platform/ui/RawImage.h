#pragma once
// A texture shown through a movable window (uvRect) that wraps around its edges: scrolling
// backgrounds and run-time pictures.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tether {

class RawImage : public Component {
 public:
  std::string texture;              ///< texture name in the texture store; "" = plain colour
  Color color{1, 1, 1, 1};
  /// x, y, width, height of the shown part in texture units (1 = the whole texture, v grows
  /// downward as in the texture store); values past 1 repeat the texture, which is switched
  /// to wrapping for that.
  float uvX = 0, uvY = 0, uvW = 1, uvH = 1;
  bool raycastTarget = false;       ///< blocks clicks to buttons under it

  /// Moves the window by (dx, dy) texture units, keeping it within 0..1 so that it never
  /// loses precision when scrolling forever.
  void Scroll(float dx, float dy);
};

}  // namespace tether
