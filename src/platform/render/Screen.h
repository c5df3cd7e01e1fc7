#pragma once
// The size of the picture the game draws into, in pixels (the window's drawable, or the
// headless 1920×1080). Backends set it; cameras and the UI canvas read it.
#include "platform/core/Math.h"

namespace tether {

class Screen {
 public:
  static int width() { return static_cast<int>(size_.x); }
  static int height() { return static_cast<int>(size_.y); }
  static Vec2 size() { return size_; }
  /// Sizes of 0 or less are ignored (a minimised window keeps its last size).
  static void SetSize(Vec2 pixels);

 private:
  static inline Vec2 size_{1920, 1080};
};

}  // namespace tether
