/*
 * Each frame passes its template, shoot point and timing to FireWhenDue as Cannon does, but with a
 * half turn for the copies.
 */
#include "level_objects/CannonUp.h"

#include "level_objects/Launcher.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace tether {

// The 180 degrees turn a copy's up axis downward, so a projectile flying along its own up axis
// heads down.
void CannonUp::Update() { FireWhenDue(world(), Bullet, shootPoint, fireRate, canFire, kShotRotation); }

TETHER_REGISTER(CannonUp, "CannonUp",
    .About("Copies are turned 180 degrees.")
    .Field("Bullet", &CannonUp::Bullet)
    .Doc("template of the projectile")
    .Field("shootPoint", &CannonUp::shootPoint)
    .Doc("object where copies appear")
    .Field("fireRate", &CannonUp::fireRate)
    .Doc("seconds of game time between shots (0: one per frame)")
    .Field("canFire", &CannonUp::canFire)
    .Doc("game time before which nothing is fired, seconds"));

}  // namespace tether
