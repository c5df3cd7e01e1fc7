/*
 * Stretches the sprite on the same object to fill the main camera's view. Start stores the scene's
 * size, and LateUpdate measures against that rather than the current size, so the sprite can
 * shrink back when the view does.
 */
#include "platform/render/ViewCover.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/TypeRegistry.h"

namespace tether {

// Each axis is chosen separately: scene 18 x 12, view 20 x 10 and margin 1.05 give 21 x 12.
Vec2 ViewCover::CoverSize(Vec2 sceneSize, Vec2 viewSize, float margin) {
  return {std::max(sceneSize.x, viewSize.x * margin), std::max(sceneSize.y, viewSize.y * margin)};
}

void ViewCover::Start() {
  if (const SpriteRenderer* r = GetComponent<SpriteRenderer>()) sceneSize_ = r->size;
}

void ViewCover::LateUpdate() {
  SpriteRenderer* r = GetComponent<SpriteRenderer>();
  const Camera* camera = Camera::main();
  if (!r || !camera) return;
  const Vec2 size = CoverSize(sceneSize_, camera->halfSize() * 2.0f, margin);
  // An unchanged size ends here, so the object is not marked changed on every frame.
  if (size == r->size) return;
  r->size = size;
  gameObject()->MarkChanged();  // the sprite covers another rectangle
}

TETHER_REGISTER(ViewCover, "ViewCover",
    .About("Needs a SpriteRenderer on the same object.")
    .Field("margin", &ViewCover::margin)
    .Doc("the view's size times this"));

}  // namespace tether
