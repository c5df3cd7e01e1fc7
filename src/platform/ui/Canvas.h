#pragma once
// The root of a screen-space user interface: its widgets are laid out in canvas units on a
// reference resolution and scaled to the real screen, matching its width, its height or a
// blend of both (0 = width, 1 = height).
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/LiveInstances.h"
#include "platform/core/Math.h"

namespace tether {

class Canvas : public Component, public LiveInstances<Canvas> {
 public:
  Vec2 referenceResolution{1920, 1080};  ///< canvas units of the reference screen
  float matchWidthOrHeight = 0.5f;       ///< 0 follows the width, 1 the height, between blends (log scale)
  int sortingOrder = 0;                  ///< higher canvases draw on top and take clicks first

  /// Screen pixels per canvas unit on a screen of `screen` pixels.
  float ScaleFactor(Vec2 screen) const;
  /// The canvas's own size in canvas units on that screen (the root rectangle of the layout).
  Vec2 Size(Vec2 screen) const { return screen / ScaleFactor(screen); }

  /// The size of the screen the interface is laid out on, in pixels. The app sets it before each
  /// frame and the UI renderer on every build; 1920×1080 until then (the headless screen).
  static Vec2 ScreenSize();
  static void SetScreenSize(Vec2 pixels);

  /// Active root canvases of the world (those with no canvas above them), in draw order:
  /// by sortingOrder, then creation order. The last one is on top. Reads the live canvases,
  /// not the world's objects: a frame asks once per button.
  static std::vector<Canvas*> RootCanvases(World& world);
  /// The same into `out` (cleared first), which keeps its capacity from frame to frame.
  static void RootCanvases(World& world, std::vector<Canvas*>& out);
  /// Calls `visit` for this canvas's object and every active object below it, parents before
  /// children, siblings in order: the order widgets are drawn in (later on top). Widgets
  /// marked hideWhenParked that are less than half on the screen are left out with their
  /// children. Allocates nothing (every frame draws and routes input this way).
  template <class F> void VisitInDrawOrder(F&& visit) const {
    if (gameObject()) Visit(*gameObject(), visit);
  }
  /// A panel parked mostly off the screen is neither drawn nor clicked.
  static bool Parked(const GameObject& o);

  template <class F> static void Visit(GameObject& o, F& visit) {
    if (!o.activeInHierarchy() || Parked(o)) return;
    visit(o);
    for (std::size_t i = 0; i < o.children().size(); ++i) Visit(*o.children()[i], visit);
  }

  // Advances the world's tweens (once per frame whoever calls first); see TweenRunner.
  void Update() override;
};

}  // namespace tether
