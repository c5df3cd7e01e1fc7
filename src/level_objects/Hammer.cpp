#include "level_objects/Hammer.h"

#include "level_objects/MotionRules.h"
#include "platform/core/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace tether {

void Hammer::Start() { canRotate = true; }

void Hammer::Widen(Bounds2D& area) const {
  const Vec2 pivot = transform().position().xy();
  const float current = transform().rotation();
  const Bounds2D now = area;
  constexpr int kSamples = 12;
  for (int i = 0; i <= kSamples; ++i) {
    const float angle = minZ + (maxZ - minZ) * static_cast<float>(i) / kSamples;
    for (Vec2 c : {now.min, now.max, Vec2{now.min.x, now.max.y}, Vec2{now.max.x, now.min.y}}) {
      area.Encapsulate(pivot + tether::Rotate(c - pivot, angle - current));
    }
  }
}

void Hammer::Update() {
  if (canRotate) Rotate();
}

void Hammer::Rotate() {
  // The turn at a limit only flips the direction, so the angle may pass a limit by one step.
  const motion::HammerSwing swing =
      motion::StepHammer({rotateAngle, rotateRight}, rotateSpeed, world().clock().deltaTime(), minZ, maxZ);
  rotateAngle = swing.rotateAngle;
  rotateRight = swing.rotateRight;
  transform().SetRotation(rotateAngle);
}

// Scene keys:
//   minZ         lower swing limit, degrees     (default -50)
//   maxZ         upper swing limit, degrees     (default 50)
//   rotateSpeed  degrees per second             (default 5)
TETHER_REGISTER(Hammer, "Hammer",
    .Field("minZ", &Hammer::minZ)
    .Field("maxZ", &Hammer::maxZ)
    .Field("rotateSpeed", &Hammer::rotateSpeed)
    .State("rotateAngle", &Hammer::rotateAngle)
    .State("rotateRight", &Hammer::rotateRight)
    .State("canRotate", &Hammer::canRotate));

}  // namespace tether
