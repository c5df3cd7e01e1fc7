/*
 * Registers the polygon collider's fields by name, tying them to their members with a doc line
 * and, for numeric ones, a number kind.
 */
#include "platform/physics/PolygonCollider2D.h"

#include "platform/scene/TypeRegistry.h"

namespace tether {

// Points are bound as a member, bypassing SetPoints(), so the table itself makes no ShapeChanged()
// call.
TETHER_REGISTER(PolygonCollider2D, "PolygonCollider2D",
    .Field<bool>("isTrigger", &PolygonCollider2D::isTrigger_)
    .Doc("reports overlaps instead of colliding")
    .Field<Vec2>("offset", &PolygonCollider2D::offset_, numbers::kLocalPoint)
    .Doc("centre, local units")
    .Field<float>("friction", &PolygonCollider2D::friction_, numbers::kRatio)
    .Doc("Coulomb friction")
    .Field<float>("bounciness", &PolygonCollider2D::bounciness_, numbers::kRatio)
    .Doc("restitution, 0..1")
    .Field("points", &PolygonCollider2D::points_, numbers::kLocalPoint)
    .Doc("outline, local units, at least 3 points"));

}  // namespace tether
