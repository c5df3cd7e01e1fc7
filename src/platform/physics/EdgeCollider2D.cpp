/*
 * Registers the edge collider's fields by name, tying them to their members with a doc line and,
 * for numeric ones, a number kind.
 */
#include "platform/physics/EdgeCollider2D.h"

#include "platform/scene/TypeRegistry.h"

namespace tether {

// The entries are member pointers, not setters, so nothing in this table calls ShapeChanged().
TETHER_REGISTER(EdgeCollider2D, "EdgeCollider2D",
    .Field<bool>("isTrigger", &EdgeCollider2D::isTrigger_)
    .Doc("reports overlaps instead of colliding")
    .Field<Vec2>("offset", &EdgeCollider2D::offset_, numbers::kLocalPoint)
    .Doc("centre, local units")
    .Field<float>("friction", &EdgeCollider2D::friction_, numbers::kRatio)
    .Doc("Coulomb friction")
    .Field<float>("bounciness", &EdgeCollider2D::bounciness_, numbers::kRatio)
    .Doc("restitution, 0..1")
    .Field("points", &EdgeCollider2D::points_, numbers::kLocalPoint)
    .Doc("polyline, local units, at least 2 points"));

}  // namespace tether
