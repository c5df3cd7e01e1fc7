#include "platform/physics/PolygonCollider2D.h"

#include "platform/scene/TypeRegistry.h"

namespace tether {

// Scene keys (every collider):
//   isTrigger   reports overlaps instead of colliding        (default false)
//   offset      [x, y] centre in local units                  (default [0, 0])
//   friction    Coulomb friction                              (default 0.4)
//   bounciness  restitution 0..1                              (default 0)
//   points      [[x, y], ...] outline, local units, >= 3 points (default a unit square)
TETHER_REGISTER(PolygonCollider2D, "PolygonCollider2D",
    .Field<bool>("isTrigger", &PolygonCollider2D::isTrigger_)
    .Field<Vec2>("offset", &PolygonCollider2D::offset_, numbers::kLocalPoint)
    .Field<float>("friction", &PolygonCollider2D::friction_, numbers::kRatio)
    .Field<float>("bounciness", &PolygonCollider2D::bounciness_, numbers::kRatio)
    .Field("points", &PolygonCollider2D::points_, numbers::kLocalPoint));

}  // namespace tether
