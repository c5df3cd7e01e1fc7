/*
 * Registers the hinge joint's fields by name: the connection settings inherited from Joint2D
 * first, then the hinge's own limits and motor.
 */
#include "platform/physics/HingeJoint2D.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/physics/Rigidbody2D.h"

namespace tether {

// An inherited member's address has the base's type: &HingeJoint2D::anchor_ is a Vec2 Joint2D::*.
// Those entries spell out the field type, while the hinge's own members leave it to deduction.
// Turning on useLimits with both angles left at 0 gives the range [0, 0], which holds the angle at
// connection.
TETHER_REGISTER(HingeJoint2D, "HingeJoint2D",
    .Field<Ref<Rigidbody2D>>("connectedBody", &HingeJoint2D::connectedBody_)
    .Doc("the object whose Rigidbody2D the joint holds")
    .Field<Vec2>("anchor", &HingeJoint2D::anchor_, numbers::kLocalPoint)
    .Doc("local units on this object")
    .Field<Vec2>("connectedAnchor", &HingeJoint2D::connectedAnchor_, numbers::kLocalPoint)
    .Doc("local units on the connected body")
    .Field<bool>("autoConfigureConnectedAnchor", &HingeJoint2D::autoConfigureConnectedAnchor_)
    .Doc("puts the connected anchor where the anchor is when it connects")
    .Field<bool>("autoConfigureAnchor", &HingeJoint2D::autoConfigureAnchor_)
    .Doc("puts the anchor where the connected anchor is when it connects; wins over "
         "autoConfigureConnectedAnchor")
    .Field<bool>("enableCollision", &HingeJoint2D::enableCollision_)
    .Doc("the two bodies still collide")
    .Field("useLimits", &HingeJoint2D::useLimits_)
    .Doc("keeps the angle within [lowerAngle, upperAngle]")
    .Field("lowerAngle", &HingeJoint2D::lowerAngle_, numbers::kAngle)
    .Doc("degrees from the angle at connection")
    .Field("upperAngle", &HingeJoint2D::upperAngle_, numbers::kAngle)
    .Doc("degrees from the angle at connection")
    .Field("useMotor", &HingeJoint2D::useMotor_)
    .Doc("drives toward motorSpeed")
    .Field("motorSpeed", &HingeJoint2D::motorSpeed_, numbers::kAngularSpeed)
    .Doc("degrees/s")
    .Field("maxMotorTorque", &HingeJoint2D::maxMotorTorque_, numbers::kTorque)
    .Doc("N·m"));

}  // namespace tether
