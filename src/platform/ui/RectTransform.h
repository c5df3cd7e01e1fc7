#pragma once
// Where a widget sits: a rectangle placed by anchors on its parent's rectangle (the canvas at
// the root), a pivot, an offset from the anchors and a size change, all in canvas units with
// y up. The object's transform scale scales the rectangle (and its children) about the pivot.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tether {

class Canvas;

/// An axis-aligned rectangle: in canvas units (y up) or screen pixels (y down), as stated.
struct UiRect {
  Vec2 min, max;
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};       ///< fractions of the parent rectangle, (0, 0) bottom-left
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};           ///< fraction of this rectangle that anchoredPosition places
  Vec2 anchoredPosition{0, 0};      ///< canvas units from the anchors' reference point to the pivot
  Vec2 sizeDelta{100, 100};         ///< canvas units added to the anchors' span
  /// A widget straight under a canvas lays out against the screen's safe area (clear of
  /// notches and rounded corners); set for full-screen backdrops that should reach the edges.
  bool ignoreSafeArea = false;
  /// Neither drawn nor clicked while less than half of it is on the screen (a panel parked
  /// beside the screen, whose edge a taller or narrower screen would show).
  bool hideWhenParked = false;

  void SetAnchoredPosition(Vec2 p) { anchoredPosition = p; }
  void SetSizeDelta(Vec2 s) { sizeDelta = s; }
  Vec3 localScale() const;
  void SetLocalScale(Vec3 s);

  /// The canvas this widget belongs to (nearest up the parents), or null.
  Canvas* canvas() const;
  /// The rectangle in canvas units (y up) on a screen of `screen` pixels.
  UiRect CanvasRect(Vec2 screen) const;
  /// The rectangle in screen pixels (origin top-left, y down).
  UiRect ScreenRect(Vec2 screen) const;
  UiRect ScreenRect() const;

  /// The layout of one object: its rectangle in its own (unscaled) space and how that space
  /// maps to canvas units. Exposed for the renderer and the tests.
  struct Frame {
    Vec2 min, size;               ///< own rectangle, in the parent's units
    Vec2 scale{1, 1}, offset{0, 0};  ///< canvas = local * scale + offset
    Vec2 ToCanvas(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
  };
  static Frame FrameOf(const GameObject& object, Vec2 screen);
  /// The safe area of a canvas in its own units (the whole canvas when there are no insets).
  static Frame SafeFrame(const Canvas& canvas, Vec2 screen);
};

}  // namespace tether
