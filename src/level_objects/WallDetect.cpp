#include "level_objects/WallDetect.h"

#include "platform/physics/Collider2D.h"
#include "platform/core/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace tether {

void WallDetect::OnTriggerEnter(Collider2D& other) {
  if (other.gameObject()->tag != "Player") return;
  if (!detected && !firefly.empty()) world().Instantiate(firefly.name, transform().position() + fireflyOffset);
  detected = true;
}

// Scene keys:
//   firefly   the fireflies template                                   (no default)
//   detected  already touched: a preset trigger spawns nothing         (default false)
TETHER_REGISTER(WallDetect, "WallDetect",
    .Field("firefly", &WallDetect::firefly)
    .Field("detected", &WallDetect::detected)
    .Field("fireflyOffset", &WallDetect::fireflyOffset));

}  // namespace tether
