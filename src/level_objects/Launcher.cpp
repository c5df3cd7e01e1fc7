/*
 * Asks motion::StepLauncher whether a shot is due and spawns the copy.
 */
#include "level_objects/Launcher.h"

#include "level_objects/MotionRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace tether {

void FireWhenDue(World& world, const TemplateRef& bullet, const Ref<GameObject>& shootPoint, float fireRate,
                 float& canFire, float rotation) {
  const motion::LauncherShot shot = motion::StepLauncher(world.clock().time(), canFire, fireRate);
  if (!shot.fire) return;
  // Stored through the reference before the next check; at time 2.5 with a fireRate of 2, canFire
  // becomes 4.5.
  canFire = shot.canFire;
  if (!shootPoint || bullet.empty()) return;
  world.Instantiate(bullet.name, shootPoint->transform().position(), rotation);
}

}  // namespace tether
