#pragma once
// A background layer that follows the main camera by a fraction of its travel: 0 stays in the
// world, 1 travels with the camera, and values between make distant scenery drift slowly.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tether {

class Parallax : public Component {
 public:
  float factor = 0.5f;   ///< share of the camera's travel, x and y
  float yFactor = -1;    ///< share in y when 0 or more; below 0 the x share is used

  void Start() override;
  void LateUpdate() override;

  /// Where a layer placed at `start` stands when the camera has moved from `cameraStart` to `camera`.
  static Vec3 LayerPosition(Vec3 start, Vec2 cameraStart, Vec2 camera, float factorX, float factorY);

 private:
  Vec3 start_;
  Vec2 cameraStart_;
  bool hasCamera_ = false;
};

}  // namespace tether
