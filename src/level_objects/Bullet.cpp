#include "level_objects/Bullet.h"

#include "level_objects/MotionRules.h"
#include "platform/core/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace tether {

void Bullet::Update() {
  if (!removalOrdered) {
    removalOrdered = true;
    world().Destroy(gameObject(), kLifetime);
  }
  transform().Translate(motion::LocalAxisStep({0, 1}, transform().rotation(), speed, world().clock().deltaTime()));
}

// Scene keys:
//   speed  world units per second along the object's own up axis   (default 0)
// A projectile has no contact logic: a Spike on it (or a child) with a trigger makes it deadly.
TETHER_REGISTER(Bullet, "Bullet",
    .Field("speed", &Bullet::speed)
    .State("removalOrdered", &Bullet::removalOrdered));

}  // namespace tether
