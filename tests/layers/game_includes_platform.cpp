// expect: compiles
// The control case: game code on the platform's contracts compiles with the same guards.
#include "platform/core/World.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/Player.h"
