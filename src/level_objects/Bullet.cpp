/*
 * Flies its object along its own up axis and orders its delayed removal on the first update.
 */
#include "level_objects/Bullet.h"

#include "level_objects/MotionRules.h"
#include "platform/core/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace tether {

void Bullet::Update() {
  if (!removalOrdered) {
    // Set once, so the lifetime counts from the first frame and later frames order no second
    // removal.
    removalOrdered = true;
    world().Destroy(gameObject(), kLifetime);
  }
  transform().Translate(motion::LocalAxisStep({0, 1}, transform().rotation(), speed, world().clock().deltaTime()));
}

TETHER_REGISTER(Bullet, "Bullet",
    .About("A projectile has no contact logic: a Spike on it (or a child) with a trigger makes it deadly.")
    .Field("speed", &Bullet::speed)
    .Doc("world units/s along the object's own up axis")
    .State("removalOrdered", &Bullet::removalOrdered));

}  // namespace tether
