#pragma once
// Turns the primary pointer into button clicks: a press over the topmost interactable button
// presses it, a release over the same button clicks it. A press over an interactable slider
// (and no button) drags it until the release. The pointer is not consumed, so game
// code still sees the press (a tap on a button also counts as a tap for the game).
//
// Every scene with buttons carries one EventSystem component (the level base and the menu
// do); with several, the first active one each frame does the work. It also advances the
// world's tweens (see TweenRunner).
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tether {

class Button;
class Slider;

class EventSystem : public Component {
 public:
  void Update() override;

  /// The topmost interactable, active button under a screen point (pixels, top-left origin),
  /// or null when there is none or a click-blocking image covers it.
  static Button* ButtonAt(World& world, Vec2 screenPoint, Vec2 screen);
  /// The button being held down, if any.
  static Button* PressedButton(World& world);
  /// The topmost interactable, active slider under a screen point, or null.
  static Slider* SliderAt(World& world, Vec2 screenPoint, Vec2 screen);
};

/// The active, enabled button on an active object of that name (the scripted "click NAME").
Button* FindButtonByName(World& world, std::string_view name);
/// The centre of a widget's rectangle in screen pixels.
Vec2 ScreenCenter(const Button& button, Vec2 screen);

}  // namespace tether
