/*
 * Places a background layer from its start position and the main camera's travel since then. Each
 * place is worked out afresh, not added to the last, so rounding errors don't build up. LateUpdate
 * moves the layer, with a drift of the renderer index or alone.
 */
#include "platform/render/Parallax.h"

#include "platform/core/GameObject.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RendererIndex.h"
#include "platform/scene/TypeRegistry.h"

namespace tether {

// With start.x 10, a camera gone from 0 to 8 and factorX 0.25, x becomes 12; z is kept.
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
  if (!camera) {
    LeaveDrift();  // it stays where it is while others may move
    return;
  }
  if (!hasCamera_) {  // the camera came after this layer started
    cameraStart_ = camera->transform().position().xy();
    hasCamera_ = true;
  }
  const Vec2 at = camera->transform().position().xy();
  const Vec3 to = LayerPosition(start_, cameraStart_, at, factor, yFactor >= 0 ? yFactor : factor);
  RendererIndex* index = world().services().renderers.get();
  // Without an index, or when StepLayer declines, the move must go through the journal.
  if (index && index->StepLayer(*this, at)) {
    transform().SetPositionUnjournaled(to);
  } else {
    transform().SetPosition(to);
  }
}

void Parallax::OnDisable() { LeaveDrift(); }

void Parallax::LeaveDrift() {
  // Stamp 0 means in no drift, so repeated calls mark nothing.
  if (driftStamp_ == 0) return;
  driftStamp_ = 0;
  if (gameObject()) gameObject()->MarkChanged();
}

TETHER_REGISTER(Parallax, "Parallax",
    .Field("factor", &Parallax::factor)
    .Doc("share of the camera's travel")
    .Field("yFactor", &Parallax::yFactor)
    .Doc("the share in y when 0 or more; below 0 the same as factor"));

}  // namespace tether
