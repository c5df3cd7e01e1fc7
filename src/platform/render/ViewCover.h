#pragma once
// Keeps a backdrop sprite (sky, vignette) as large as the main camera's view, so that no
// band of the background colour shows on a screen wider or taller than the one it was drawn
// for. The sprite never shrinks below the size the scene gives it; it is stretched, not tiled.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tether {

class ViewCover : public Component {
 public:
  float margin = 1.05f;  ///< the view's size times this, so that a shake does not bare an edge

  void Start() override;
  void LateUpdate() override;

  /// The size that covers a view of `viewSize` world units: at least `sceneSize`.
  static Vec2 CoverSize(Vec2 sceneSize, Vec2 viewSize, float margin);

 private:
  Vec2 sceneSize_{0, 0};
};

}  // namespace tether
