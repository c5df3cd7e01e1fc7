#include "platform/physics/CircleCollider2D.h"

#include "platform/scene/TypeRegistry.h"

namespace tether {

// Scene keys (every collider):
//   isTrigger   reports overlaps instead of colliding        (default false)
//   offset      [x, y] centre in local units                  (default [0, 0])
//   friction    Coulomb friction                              (default 0.4)
//   bounciness  restitution 0..1                              (default 0)
//   radius      local units                                    (default 0.5)
TETHER_REGISTER(CircleCollider2D, "CircleCollider2D",
    .Field<bool>("isTrigger", &CircleCollider2D::isTrigger_)
    .Field<Vec2>("offset", &CircleCollider2D::offset_, numbers::kLocalPoint)
    .Field<float>("friction", &CircleCollider2D::friction_, numbers::kRatio)
    .Field<float>("bounciness", &CircleCollider2D::bounciness_, numbers::kRatio)
    .Field("radius", &CircleCollider2D::radius_, numbers::kLength));

}  // namespace tether
