#include "platform/physics/EdgeCollider2D.h"

#include "platform/scene/TypeRegistry.h"

namespace tether {

// Scene keys (every collider):
//   isTrigger   reports overlaps instead of colliding        (default false)
//   offset      [x, y] centre in local units                  (default [0, 0])
//   friction    Coulomb friction                              (default 0.4)
//   bounciness  restitution 0..1                              (default 0)
//   points      [[x, y], ...] polyline, local units, >= 2 points (default [[-0.5, 0], [0.5, 0]])
TETHER_REGISTER(EdgeCollider2D, "EdgeCollider2D",
    .Field<bool>("isTrigger", &EdgeCollider2D::isTrigger_)
    .Field<Vec2>("offset", &EdgeCollider2D::offset_, numbers::kLocalPoint)
    .Field<float>("friction", &EdgeCollider2D::friction_, numbers::kRatio)
    .Field<float>("bounciness", &EdgeCollider2D::bounciness_, numbers::kRatio)
    .Field("points", &EdgeCollider2D::points_, numbers::kLocalPoint));

}  // namespace tether
