/*
 * Moves an object in LateUpdate by a share of the main camera's displacement, measured from two
 * anchors: its own position, taken in Start, and the camera's, taken there or at the first update
 * that finds one.
 */
#include "platform/render/Parallax.h"

#include "platform/render/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/scene/TypeRegistry.h"

namespace tether {

Vec3 Parallax::LayerPosition(Vec3 start, Vec2 cameraStart, Vec2 camera, float factorX, float factorY) {
  return {start.x + (camera.x - cameraStart.x) * factorX, start.y + (camera.y - cameraStart.y) * factorY, start.z};
}

void Parallax::Start() {
  start_ = transform().position();
  if (Camera* camera = Camera::main()) {
    cameraStart_ = camera->transform().position().xy();
    hasCamera_ = true;
  }
}

void Parallax::LateUpdate() {
  Camera* camera = Camera::main();
  if (!camera) return;
  if (!hasCamera_) {  // the camera came after this layer started
    cameraStart_ = camera->transform().position().xy();
    hasCamera_ = true;
  }
  // Computed from the anchors, not added to the current position, so rounding never accumulates.
  // At factor 0.5, 10 units of camera travel shift the layer 5.
  transform().SetPosition(LayerPosition(start_, cameraStart_, camera->transform().position().xy(), factor,
                                        yFactor >= 0 ? yFactor : factor));
}

TETHER_REGISTER(Parallax, "Parallax",
    .Field("factor", &Parallax::factor)
    .Doc("share of the camera's travel")
    .Field("yFactor", &Parallax::yFactor)
    .Doc("the share in y when 0 or more; below 0 the same as factor"));

}  // namespace tether
