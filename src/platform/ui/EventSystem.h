#pragma once
// Turns the pointer and the menu controls into button clicks.
//
// Pointer: a press over the topmost interactable button presses it, a release over the same
// button clicks it; a press over an interactable slider (and no button) drags it until the
// release. Those presses are captured: game code does not see them, so a tap on a HUD button
// never also counts as a tap for the game. A press elsewhere (also on a click-blocking panel)
// stays the game's.
//
// Gamepad and keys: "NavUp/Down/Left/Right" move a visible focus between the buttons and the
// interactable sliders that can be reached (active, not covered by a panel above them); on a
// slider, left and right move its value instead (Slider::Step). "Submit" or a gamepad press
// clicks the focused button; a button lists the virtual buttons that click it directly
// ("Pause", "Cancel"). Where the scene lets the gamepad play (`padTaps`), a gamepad press
// with no focus shown is the game's tap; elsewhere it brings up the focus. A touch or a click
// hides the focus.
//
// Every scene with buttons carries one EventSystem component (the level base and the menu
// do); with several, the first active one each frame does the work. The app runs it right
// after input arrives, before any game code; without the app it runs as a component. It also
// advances the world's tweens (see TweenRunner).
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/LiveInstances.h"
#include "platform/core/Math.h"

namespace tether {

class Button;
class Slider;

class EventSystem : public Component, public LiveInstances<EventSystem> {
 public:
  bool padTaps = false;  ///< a gamepad press with no focus shown taps the screen for the game

  void Update() override;

  /// One frame of UI input for `world` (once per frame, whoever calls first).
  static void Route(World& world);

  /// The topmost interactable, active button under a screen point (pixels, top-left origin),
  /// or null when there is none or a click-blocking image covers it.
  static Button* ButtonAt(World& world, Vec2 screenPoint, Vec2 screen);
  /// The button being held down, if any.
  static Button* PressedButton(World& world);
  /// The topmost interactable, active slider under a screen point, or null.
  static Slider* SliderAt(World& world, Vec2 screenPoint, Vec2 screen);
  /// The button with the focus, if any (whether or not it is shown).
  static Button* FocusedButton(World& world);
  /// The slider with the focus, if any (the focus is on a button or a slider, not both).
  static Slider* FocusedSlider(World& world);
  /// Buttons that the focus can reach now (centre on the screen and not covered), in draw
  /// order (the last is on top).
  static std::vector<Button*> Reachable(World& world, Vec2 screen);
  /// The same into `out` (cleared first), which keeps its capacity from frame to frame.
  static void Reachable(World& world, Vec2 screen, std::vector<Button*>& out);
  /// Of `candidates` (screen rectangle centres), the index the focus moves to from `from` in
  /// direction `dir` (screen pixels, y down), or -1: the nearest ahead, sideways distance
  /// counting double, those within 45 degrees of the direction before any other.
  static int NextInDirection(Vec2 from, Vec2 dir, const std::vector<Vec2>& candidates);
};

/// The active, enabled button on an active object of that name (the scripted "click NAME").
Button* FindButtonByName(World& world, std::string_view name);
/// The centre of a widget's rectangle in screen pixels.
Vec2 ScreenCenter(const Button& button, Vec2 screen);

}  // namespace tether
