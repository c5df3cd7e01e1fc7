#include "level_objects/Cannon.h"

#include "level_objects/Launcher.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace tether {

void Cannon::Update() { FireWhenDue(world(), Bullet, shootPoint, fireRate, canFire, kShotRotation); }

// Scene keys:
//   Bullet      template of the projectile                              (no default)
//   shootPoint  object where copies appear                              (no default)
//   fireRate    seconds of game time between shots                      (default 0: one per frame)
//   canFire     game time before which nothing is fired                 (default 0)
// Copies are unrotated.
TETHER_REGISTER(Cannon, "Cannon",
    .Field("Bullet", &Cannon::Bullet)
    .Field("shootPoint", &Cannon::shootPoint)
    .Field("fireRate", &Cannon::fireRate)
    .Field("canFire", &Cannon::canFire));

}  // namespace tether
