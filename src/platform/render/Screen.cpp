#include "platform/render/Screen.h"

namespace tether {

void Screen::SetSize(Vec2 pixels) {
  if (pixels.x > 0 && pixels.y > 0) size_ = pixels;
}

}  // namespace tether
