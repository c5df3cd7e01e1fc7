#include "platform/physics/DistanceJoint2D.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/physics/Rigidbody2D.h"

namespace tether {

// Scene keys (every joint):
//   connectedBody                 object name whose Rigidbody2D this joint holds (default none)
//   anchor                        [x, y] local units on this object              (default [0, 0])
//   connectedAnchor               [x, y] local units on the connected body       (default [0, 0])
//   autoConfigureConnectedAnchor  put the connected anchor where the anchor is when it connects (default false)
//   enableCollision               the two bodies still collide                   (default false)
//   autoConfigureDistance         measure distance when it connects      (default true)
//   distance                      metres                                 (default 1)
//   maxDistanceOnly               a rope: only the upper limit holds     (default false)
TETHER_REGISTER(DistanceJoint2D, "DistanceJoint2D",
    .Field<Ref<Rigidbody2D>>("connectedBody", &DistanceJoint2D::connectedBody_)
    .Field<Vec2>("anchor", &DistanceJoint2D::anchor_, numbers::kLocalPoint)
    .Field<Vec2>("connectedAnchor", &DistanceJoint2D::connectedAnchor_, numbers::kLocalPoint)
    .Field<bool>("autoConfigureConnectedAnchor", &DistanceJoint2D::autoConfigureConnectedAnchor_)
    .Field<bool>("enableCollision", &DistanceJoint2D::enableCollision_)
    .Field("autoConfigureDistance", &DistanceJoint2D::autoConfigureDistance_)
    .Field("distance", &DistanceJoint2D::distance_, numbers::kLength)
    .Field("maxDistanceOnly", &DistanceJoint2D::maxDistanceOnly_));

}  // namespace tether
