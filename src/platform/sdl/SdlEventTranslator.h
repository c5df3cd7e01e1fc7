#pragma once
// Turns SDL input events into the game's controls: mouse and the first finger drive the one
// pointer (touch-made mouse events are ignored, so nothing arrives twice), Space taps at the
// pointer, keys go by SDL's key names, W/S and the arrows make the "Vertical" axis and
// Left Ctrl or J the virtual button "Fire1".
#include <SDL.h>

#include "platform/core/Math.h"

namespace tether {

class Input;

class SdlEventTranslator {
 public:
  /// Window points → drawable pixels (HiDPI) and the drawable size for finger positions.
  void SetScale(Vec2 pixelsPerPoint, Vec2 drawableSize) {
    scale_ = pixelsPerPoint;
    drawable_ = drawableSize;
  }
  /// True when the event was an input event (handled here).
  bool Translate(const SDL_Event& e, Input& input);
  /// The window lost focus: held controls are let go.
  void Reset();

 private:
  void Key(SDL_Keycode key, bool pressed, Input& input);
  Vec2 scale_{1, 1};
  Vec2 drawable_{1280, 720};
  Vec2 pointer_{640, 360};
  bool pointerHeld_ = false;     // by the mouse or a finger
  bool spaceHeld_ = false;
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
  bool up_ = false, down_ = false, w_ = false, s_ = false;
  float axis_ = 0;
};

}  // namespace tether
