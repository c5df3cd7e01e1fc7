// expect: layer: platform/box2d/PhysicsWorldImpl.h is out of reach
// Game code that reaches behind the physics contract into its Box2D backend.
#include "platform/box2d/PhysicsWorldImpl.h"
