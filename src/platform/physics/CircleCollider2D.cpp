/*
 * Registers the disc collider's fields under their names, the shared collider settings first and
 * its own radius last.
 */
#include "platform/physics/CircleCollider2D.h"

#include "platform/scene/TypeRegistry.h"

namespace tether {

// The inherited members are protected, so they must be named through CircleCollider2D, which
// befriends its Registration.
TETHER_REGISTER(CircleCollider2D, "CircleCollider2D",
    .Field<bool>("isTrigger", &CircleCollider2D::isTrigger_)
    .Doc("reports overlaps instead of colliding")
    .Field<Vec2>("offset", &CircleCollider2D::offset_, numbers::kLocalPoint)
    .Doc("centre, local units")
    .Field<float>("friction", &CircleCollider2D::friction_, numbers::kRatio)
    .Doc("Coulomb friction")
    .Field<float>("bounciness", &CircleCollider2D::bounciness_, numbers::kRatio)
    .Doc("restitution, 0..1")
    .Field("radius", &CircleCollider2D::radius_, numbers::kLength)
    .Doc("local units"));

}  // namespace tether
