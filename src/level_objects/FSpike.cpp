#include "level_objects/FSpike.h"

#include "level_objects/MotionRules.h"
#include "platform/physics/Collider2D.h"
#include "platform/core/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"
#include "progress/Hazard.h"

namespace tether {

void FSpike::Update() {
  // Copies are spawned upside down, so the template's sign of speed picks the world direction.
  transform().Translate(motion::LocalAxisStep({0, -1}, transform().rotation(), speed, world().clock().deltaTime()));
}

void FSpike::OnTriggerEnter(Collider2D& other) {
  if (other.gameObject()->tag == "Player") Hazard::Report(*gameObject(), other);
}

TETHER_REGISTER(FSpike, "FSpike",
    .Field("speed", &FSpike::speed)
    .Doc("world units/s along the object's own down axis"));

}  // namespace tether
