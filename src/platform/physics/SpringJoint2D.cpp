#include "platform/physics/SpringJoint2D.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/physics/Rigidbody2D.h"

namespace tether {

// Scene keys (every joint):
//   connectedBody                 object name whose Rigidbody2D this joint holds (default none)
//   anchor                        [x, y] local units on this object              (default [0, 0])
//   connectedAnchor               [x, y] local units on the connected body       (default [0, 0])
//   autoConfigureConnectedAnchor  put the connected anchor where the anchor is when it connects (default false)
//   enableCollision               the two bodies still collide                   (default false)
//   autoConfigureDistance         measure distance when it connects   (default true)
//   distance                      rest length, metres                 (default 1)
//   frequency                     spring stiffness, Hz; 0 = rigid     (default 1)
//   dampingRatio                  0 = no damping, 1 = critical        (default 0)
TETHER_REGISTER(SpringJoint2D, "SpringJoint2D",
    .Field<Ref<Rigidbody2D>>("connectedBody", &SpringJoint2D::connectedBody_)
    .Field<Vec2>("anchor", &SpringJoint2D::anchor_, numbers::kLocalPoint)
    .Field<Vec2>("connectedAnchor", &SpringJoint2D::connectedAnchor_, numbers::kLocalPoint)
    .Field<bool>("autoConfigureConnectedAnchor", &SpringJoint2D::autoConfigureConnectedAnchor_)
    .Field<bool>("enableCollision", &SpringJoint2D::enableCollision_)
    .Field("autoConfigureDistance", &SpringJoint2D::autoConfigureDistance_)
    .Field("distance", &SpringJoint2D::distance_, numbers::kLength)
    .Field("frequency", &SpringJoint2D::frequency_, numbers::kFrequency)
    .Field("dampingRatio", &SpringJoint2D::dampingRatio_, numbers::kRatio));

}  // namespace tether
