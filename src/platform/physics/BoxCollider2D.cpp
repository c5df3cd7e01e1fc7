#include "platform/physics/BoxCollider2D.h"

#include "platform/scene/TypeRegistry.h"

namespace tether {

// Scene keys (every collider):
//   isTrigger   reports overlaps instead of colliding        (default false)
//   offset      [x, y] centre in local units                  (default [0, 0])
//   friction    Coulomb friction                              (default 0.4)
//   bounciness  restitution 0..1                              (default 0)
//   size        [w, h] local units                             (default [1, 1])
TETHER_REGISTER(BoxCollider2D, "BoxCollider2D",
    .Field<bool>("isTrigger", &BoxCollider2D::isTrigger_)
    .Field<Vec2>("offset", &BoxCollider2D::offset_, numbers::kLocalPoint)
    .Field<float>("friction", &BoxCollider2D::friction_, numbers::kRatio)
    .Field<float>("bounciness", &BoxCollider2D::bounciness_, numbers::kRatio)
    .Field("size", &BoxCollider2D::size_, numbers::kLength));

}  // namespace tether
