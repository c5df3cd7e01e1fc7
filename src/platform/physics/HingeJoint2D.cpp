#include "platform/physics/HingeJoint2D.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/physics/Rigidbody2D.h"

namespace tether {

// Scene keys (every joint):
//   connectedBody                 object name whose Rigidbody2D this joint holds (default none)
//   anchor                        [x, y] local units on this object              (default [0, 0])
//   connectedAnchor               [x, y] local units on the connected body       (default [0, 0])
//   autoConfigureConnectedAnchor  put the connected anchor where the anchor is when it connects (default true)
//   autoConfigureAnchor           put the anchor where the connected anchor is when it connects; wins
//                                 over the other (default false)
//   enableCollision               the two bodies still collide                   (default false)
//   useLimits                     keep the angle within [lowerAngle, upperAngle] (default false)
//   lowerAngle, upperAngle        degrees from the angle at connection   (default 0, 0)
//   useMotor                      drive toward motorSpeed                 (default false)
//   motorSpeed                    degrees/s                               (default 0)
//   maxMotorTorque                N·m                                     (default 10000)
TETHER_REGISTER(HingeJoint2D, "HingeJoint2D",
    .Field<Ref<Rigidbody2D>>("connectedBody", &HingeJoint2D::connectedBody_)
    .Field<Vec2>("anchor", &HingeJoint2D::anchor_, numbers::kLocalPoint)
    .Field<Vec2>("connectedAnchor", &HingeJoint2D::connectedAnchor_, numbers::kLocalPoint)
    .Field<bool>("autoConfigureConnectedAnchor", &HingeJoint2D::autoConfigureConnectedAnchor_)
    .Field<bool>("autoConfigureAnchor", &HingeJoint2D::autoConfigureAnchor_)
    .Field<bool>("enableCollision", &HingeJoint2D::enableCollision_)
    .Field("useLimits", &HingeJoint2D::useLimits_)
    .Field("lowerAngle", &HingeJoint2D::lowerAngle_, numbers::kAngle)
    .Field("upperAngle", &HingeJoint2D::upperAngle_, numbers::kAngle)
    .Field("useMotor", &HingeJoint2D::useMotor_)
    .Field("motorSpeed", &HingeJoint2D::motorSpeed_, numbers::kAngularSpeed)
    .Field("maxMotorTorque", &HingeJoint2D::maxMotorTorque_, numbers::kTorque));

}  // namespace tether
