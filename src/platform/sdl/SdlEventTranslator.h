#pragma once
// Turns SDL input events into the game's controls.
//
// Pointer: the mouse and the first finger down drive the one pointer (touch-made mouse
// events are ignored, so nothing arrives twice; further fingers are ignored until the first
// lifts, so a second thumb never breaks a held swing). Positions are view pixels: the window's
// points scaled to the drawable (HiDPI) less the letterbox offset.
// Keys: by SDL's key names; Space taps at the pointer; W/S and the up/down arrows make the
// "Vertical" axis; Left Ctrl or J the virtual button "Fire1"; the arrows also navigate menus
// ("NavUp" ...), Enter is "Submit", Escape and the Android back key "Cancel", Pause "Pause".
// Gamepads (SDL's game controller API, plugged in and out at any time): A presses and holds
// the pointer, X taps twice (the dash), Y is "Fire1", B and Back are "Cancel", Start is
// "Pause", the d-pad and the left stick navigate (and make "Vertical").
#include <SDL.h>

#include <map>

#include "platform/core/Math.h"

namespace tether {

class Input;

class SdlEventTranslator {
 public:
  ~SdlEventTranslator();
  /// Window points → drawable pixels (HiDPI), the drawable size for finger positions and the
  /// view's place in it.
  void SetView(Vec2 pixelsPerPoint, Vec2 drawableSize, Vec2 viewOffset) {
    scale_ = pixelsPerPoint;
    drawable_ = drawableSize;
    offset_ = viewOffset;
  }
  /// True when the event was an input event (handled here).
  bool Translate(const SDL_Event& e, Input& input);
  /// The window lost focus: held controls are let go.
  void Reset();
  /// Gamepads open right now.
  int padCount() const { return static_cast<int>(pads_.size()); }

 private:
  void Key(SDL_Keycode key, bool pressed, Input& input);
  void PadButton(int button, bool pressed, Input& input);
  void PadAxis(int axis, float value, Input& input);
  void Virtual(const char* name, bool& held, bool pressed, Input& input);
  void UpdateVertical(Input& input);
  void ReleasePad(Input& input);
  Vec2 ToView(float x, float y) const { return {x * scale_.x - offset_.x, y * scale_.y - offset_.y}; }

  Vec2 scale_{1, 1};
  Vec2 drawable_{1280, 720};
  Vec2 offset_{0, 0};
  Vec2 pointer_{640, 360};
  bool pointerHeld_ = false;  // by the mouse or a finger
  bool spaceHeld_ = false, padPointer_ = false;
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
  bool up_ = false, down_ = false, w_ = false, s_ = false, padUp_ = false, padDown_ = false;
  bool stickUp_ = false, stickDown_ = false, stickLeft_ = false, stickRight_ = false;
  bool padNav_[4] = {false, false, false, false};  // d-pad up, down, left, right
  bool padCancel_ = false, padPause_ = false, padFire_ = false;
  float axis_ = 0;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

}  // namespace tether
