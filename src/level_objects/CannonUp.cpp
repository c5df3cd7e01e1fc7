#include "level_objects/CannonUp.h"

#include "level_objects/Launcher.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace tether {

void CannonUp::Update() { FireWhenDue(world(), Bullet, shootPoint, fireRate, canFire, kShotRotation); }

// Scene keys:
//   Bullet      template of the projectile                              (no default)
//   shootPoint  object where copies appear                              (no default)
//   fireRate    seconds of game time between shots                      (default 0: one per frame)
//   canFire     game time before which nothing is fired                 (default 0)
// Copies are turned 180 degrees.
TETHER_REGISTER(CannonUp, "CannonUp",
    .Field("Bullet", &CannonUp::Bullet)
    .Field("shootPoint", &CannonUp::shootPoint)
    .Field("fireRate", &CannonUp::fireRate)
    .Field("canFire", &CannonUp::canFire));

}  // namespace tether
