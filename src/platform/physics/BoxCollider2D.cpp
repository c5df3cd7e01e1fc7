/*
 * Registers the box collider's fields under their names, with a number kind for the numeric ones
 * and a short doc text each.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/scene/TypeRegistry.h"

namespace tether {

// Inherited fields are named through BoxCollider2D because they are protected in the base.
TETHER_REGISTER(BoxCollider2D, "BoxCollider2D",
    .Field<bool>("isTrigger", &BoxCollider2D::isTrigger_)
    .Doc("reports overlaps instead of colliding")
    .Field<Vec2>("offset", &BoxCollider2D::offset_, numbers::kLocalPoint)
    .Doc("centre, local units")
    .Field<float>("friction", &BoxCollider2D::friction_, numbers::kRatio)
    .Doc("Coulomb friction")
    .Field<float>("bounciness", &BoxCollider2D::bounciness_, numbers::kRatio)
    .Doc("restitution, 0..1")
    .Field("size", &BoxCollider2D::size_, numbers::kLength)
    .Doc("[w, h], local units"));

}  // namespace tether
