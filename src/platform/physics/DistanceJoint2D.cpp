/*
 * Registers the distance joint's fields under their names: the anchors and connection settings
 * shared by joints, then those that choose between a rod and a rope and set its length.
 */
#include "platform/physics/DistanceJoint2D.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/physics/Rigidbody2D.h"

namespace tether {

// These bind the members, not the setters. SetDistance also turns autoConfigureDistance_ off, so a
// distance given by field needs that flag set to false beside it, as it starts out true.
TETHER_REGISTER(DistanceJoint2D, "DistanceJoint2D",
    .Field<Ref<Rigidbody2D>>("connectedBody", &DistanceJoint2D::connectedBody_)
    .Doc("the object whose Rigidbody2D the joint holds")
    .Field<Vec2>("anchor", &DistanceJoint2D::anchor_, numbers::kLocalPoint)
    .Doc("local units on this object")
    .Field<Vec2>("connectedAnchor", &DistanceJoint2D::connectedAnchor_, numbers::kLocalPoint)
    .Doc("local units on the connected body")
    .Field<bool>("autoConfigureConnectedAnchor", &DistanceJoint2D::autoConfigureConnectedAnchor_)
    .Doc("puts the connected anchor where the anchor is when it connects")
    .Field<bool>("enableCollision", &DistanceJoint2D::enableCollision_)
    .Doc("the two bodies still collide")
    .Field("autoConfigureDistance", &DistanceJoint2D::autoConfigureDistance_)
    .Doc("measures the distance when it connects")
    .Field("distance", &DistanceJoint2D::distance_, numbers::kLength)
    .Doc("metres")
    .Field("maxDistanceOnly", &DistanceJoint2D::maxDistanceOnly_)
    .Doc("a rope: only the upper limit holds"));

}  // namespace tether
