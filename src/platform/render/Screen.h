#pragma once
// The picture the game draws into, in pixels. A window of any shape shows the game in a view
// whose aspect ratio stays inside the project's limits (4:3 to 21:9 unless project.json says
// otherwise): a taller window is letterboxed, a wider one pillarboxed, so every screen shows
// the same play. Cameras, the UI canvas and pointer positions all work in view pixels, origin
// at the view's top-left; only the backend knows where the view sits in its window.
//
// The safe area: insets (notches, rounded corners, a desktop setting to try them) that the
// HUD keeps out of, given in window pixels and reported relative to the view.
#include "platform/core/Math.h"

namespace tether {

/// Distances from the four edges, pixels.
struct Insets {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Insets&) const = default;
};

class Screen {
 public:
  static int width() { return static_cast<int>(size_.x); }
  static int height() { return static_cast<int>(size_.y); }
  /// The view, pixels.
  static Vec2 size() { return size_; }
  /// Sets the view directly (headless runs, tests); sizes of 0 or less are ignored.
  static void SetSize(Vec2 pixels);

  /// The backend's whole drawable: the view is fitted into it, centred, within the aspect
  /// limits. Sizes of 0 or less are ignored (a minimised window keeps its last size).
  static void SetWindow(Vec2 pixels);
  static Vec2 windowSize() { return window_; }
  /// The view's top-left corner in the window, pixels.
  static Vec2 viewOffset() { return offset_; }
  /// Narrowest and widest aspect ratio (width / height) shown without bars.
  static void SetAspectLimits(float minAspect, float maxAspect);
  static float minAspect() { return minAspect_; }
  static float maxAspect() { return maxAspect_; }
  /// The view that fits a window of `window` pixels (pure; SetWindow applies it).
  static void FitView(Vec2 window, float minAspect, float maxAspect, Vec2& size, Vec2& offset);

  /// Unsafe insets of the window, pixels.
  static void SetSafeInsets(Insets windowInsets) { insets_ = windowInsets; }
  /// The same insets measured from the view's edges (bars already keep some of it clear).
  static Insets safeInsets();

 private:
  static inline Vec2 size_{1920, 1080};
  static inline Vec2 window_{1920, 1080};
  static inline Vec2 offset_{0, 0};
  static inline float minAspect_ = 4.0f / 3.0f;
  static inline float maxAspect_ = 21.0f / 9.0f;
  static inline Insets insets_;
};

}  // namespace tether
