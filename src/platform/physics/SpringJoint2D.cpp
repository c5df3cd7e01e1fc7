/*
 * Registers the spring joint's fields by name: connection settings inherited from Joint2D, then
 * the rest length and how stiffly and smoothly the spring returns to it.
 */
#include "platform/physics/SpringJoint2D.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/physics/Rigidbody2D.h"

namespace tether {

// autoConfigureDistance starts true, and the distance entry does not clear it as SetDistance()
// does. A rest length of 2 given here therefore needs the flag set to false as well, or it gives
// way to the measured one at connection.
TETHER_REGISTER(SpringJoint2D, "SpringJoint2D",
    .Field<Ref<Rigidbody2D>>("connectedBody", &SpringJoint2D::connectedBody_)
    .Doc("the object whose Rigidbody2D the joint holds")
    .Field<Vec2>("anchor", &SpringJoint2D::anchor_, numbers::kLocalPoint)
    .Doc("local units on this object")
    .Field<Vec2>("connectedAnchor", &SpringJoint2D::connectedAnchor_, numbers::kLocalPoint)
    .Doc("local units on the connected body")
    .Field<bool>("autoConfigureConnectedAnchor", &SpringJoint2D::autoConfigureConnectedAnchor_)
    .Doc("puts the connected anchor where the anchor is when it connects")
    .Field<bool>("enableCollision", &SpringJoint2D::enableCollision_)
    .Doc("the two bodies still collide")
    .Field("autoConfigureDistance", &SpringJoint2D::autoConfigureDistance_)
    .Doc("measures the distance when it connects")
    .Field("distance", &SpringJoint2D::distance_, numbers::kLength)
    .Doc("rest length, metres")
    .Field("frequency", &SpringJoint2D::frequency_, numbers::kFrequency)
    .Doc("spring stiffness, Hz; 0: rigid")
    .Field("dampingRatio", &SpringJoint2D::dampingRatio_, numbers::kRatio)
    .Doc("0: no damping, 1: critical"));

}  // namespace tether
