#include "level_objects/Cannon.h"

#include "level_objects/MotionRules.h"
#include "platform/GameObject.h"
#include "platform/TypeRegistry.h"
#include "platform/World.h"

namespace tether {

void Cannon::Update() {
  const motion::LauncherShot shot = motion::StepLauncher(world().clock().time(), canFire, fireRate);
  if (!shot.fire) return;
  canFire = shot.canFire;
  if (!shootPoint || Bullet.empty()) return;  // an unfinished launcher keeps time, fires nothing
  world().Instantiate(Bullet.name, shootPoint->transform().position(), kShotRotation);
}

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
