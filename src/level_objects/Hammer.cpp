/*
 * Swings the object by writing the angle from motion::StepHammer into its rotation, and works out
 * the area the swing can cover. Update turns nothing until Start has set canRotate, while Widen
 * needs only the limits and the present transform.
 */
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
  // A copy, because area grows inside the loop and its new corners must not be rotated in turn.
  const Bounds2D now = area;
  constexpr int kSamples = 12;
  for (int i = 0; i <= kSamples; ++i) {
    // Both limits are sampled: from -50 to 50 the 13 angles lie about 8.3 degrees apart.
    const float angle = minZ + (maxZ - minZ) * static_cast<float>(i) / kSamples;
    for (Vec2 c : {now.min, now.max, Vec2{now.min.x, now.max.y}, Vec2{now.max.x, now.min.y}}) {
      // The box already reflects the current angle, so only the difference is applied: at 20
      // degrees, the sample for 50 turns a corner by 30.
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

TETHER_REGISTER(Hammer, "Hammer",
    .Field("minZ", &Hammer::minZ)
    .Doc("lower swing limit, degrees")
    .Field("maxZ", &Hammer::maxZ)
    .Doc("upper swing limit, degrees")
    .Field("rotateSpeed", &Hammer::rotateSpeed)
    .Doc("degrees/s")
    .State("rotateAngle", &Hammer::rotateAngle)
    .State("rotateRight", &Hammer::rotateRight)
    .State("canRotate", &Hammer::canRotate));

}  // namespace tether
