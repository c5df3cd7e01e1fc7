#pragma once
// An orthographic 2D camera: it shows a rectangle of the world centred on its object, with
// `orthographicSize` world units from the centre to the top edge and the screen's aspect ratio,
// and carries the post-processing chain of the picture. With `minWidth` set, a narrow screen
// (4:3) shows more height rather than less width, so every screen sees at least
// `minWidth` × 2·`orthographicSize` of the world around its centre.
//
// Coordinates: screen points are pixels, origin top-left, y down (as Input gives them);
// viewport points run 0..1 from the bottom-left to the top-right of the view. The z of a screen
// or viewport point is the distance in front of the camera (world z − camera z).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/PostProcess.h"

namespace tether {

class World;

class Camera : public Component {
 public:
  float orthographicSize = 5;               ///< half the view height, world units
  float minWidth = 0;                       ///< the narrowest view, world units (0: none)
  Color backgroundColor{0.16f, 0.10f, 0.30f, 1};  ///< fills the picture before anything is drawn
  PostProcess postProcess;                  ///< full-screen passes, run in order

  /// The first active, enabled camera on an object tagged "MainCamera", else the first active
  /// camera; null when the current world has none.
  static Camera* main();
  static Camera* MainOf(const World& world);

  /// Screen width / height.
  float aspect() const;
  /// Half width and half height of the view, world units.
  Vec2 halfSize() const;
  /// The view's centre, world units.
  Vec2 center() const;

  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
};

}  // namespace tether
