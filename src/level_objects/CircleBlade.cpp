#include "level_objects/CircleBlade.h"

#include "level_objects/MotionRules.h"
#include "platform/core/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace tether {

void CircleBlade::Widen(Bounds2D& area) const {
  if (!pointA || !pointB) return;
  const Vec2 here = transform().position().xy();
  const Bounds2D now = area;
  for (const GameObject* end : {pointA.Get(), pointB.Get()}) {
    const Vec2 d = end->transform().position().xy() - here;
    area.Encapsulate(now.min + d);
    area.Encapsulate(now.max + d);
  }
}

void CircleBlade::Update() { Movement(); }

void CircleBlade::Movement() {
  const float dt = world().clock().deltaTime();
  rotateAngle = motion::StepSpin(rotateAngle, speed, dt);
  transform().SetRotation(rotateAngle);

  // The end points only matter on arrival, so a moving end point is followed from arrival
  // to arrival. Without both ends the blade keeps heading for its current target.
  const Vec3 here = transform().position();
  if (pointA && pointB) {
    target = motion::ShuttleTarget(here, pointA->transform().position(), pointB->transform().position(), target);
  }
  transform().SetPosition(motion::MoveTowards(here, target, Xspeed * dt));
}

TETHER_REGISTER(CircleBlade, "CircleBlade",
    .Field("speed", &CircleBlade::speed)
    .Doc("spin, degrees/s, the sign gives the direction")
    .Field("Xspeed", &CircleBlade::Xspeed)
    .Doc("travel, world units/s")
    .Field("pointA", &CircleBlade::pointA)
    .Doc("object at one end of the travel")
    .Field("pointB", &CircleBlade::pointB)
    .Doc("object at the other end")
    .State("rotateAngle", &CircleBlade::rotateAngle)
    .State("target", &CircleBlade::target));

}  // namespace tether
