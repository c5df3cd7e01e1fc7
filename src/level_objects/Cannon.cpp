/*
 * Each frame passes its template, shoot point and timing to FireWhenDue, the helper CannonUp also
 * calls, with its own `kShotRotation` for the copies.
 */
#include "level_objects/Cannon.h"

#include "level_objects/Launcher.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace tether {

// Called every frame; whether a shot is due is decided in the helper.
void Cannon::Update() { FireWhenDue(world(), Bullet, shootPoint, fireRate, canFire, kShotRotation); }

TETHER_REGISTER(Cannon, "Cannon",
    .About("Copies are unrotated.")
    .Field("Bullet", &Cannon::Bullet)
    .Doc("template of the projectile")
    .Field("shootPoint", &Cannon::shootPoint)
    .Doc("object where copies appear")
    .Field("fireRate", &Cannon::fireRate)
    .Doc("seconds of game time between shots (0: one per frame)")
    .Field("canFire", &Cannon::canFire)
    .Doc("game time before which nothing is fired, seconds"));

}  // namespace tether
