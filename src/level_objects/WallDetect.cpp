/*
 * Spawns the fireflies template on the character's first touch and remembers that touch in
 * detected.
 */
#include "level_objects/WallDetect.h"

#include "platform/physics/Collider2D.h"
#include "platform/core/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace tether {

void WallDetect::OnTriggerEnter(Collider2D& other) {
  if (other.gameObject()->tag != "Player") return;
  if (!detected && !firefly.empty()) world().Instantiate(firefly.name, transform().position() + fireflyOffset);
  // Set even when the template is empty, so a template assigned after the first touch no longer
  // spawns anything.
  detected = true;
}

TETHER_REGISTER(WallDetect, "WallDetect",
    .Field("firefly", &WallDetect::firefly)
    .Doc("the fireflies template")
    .Field("detected", &WallDetect::detected)
    .Doc("already touched: a preset trigger spawns nothing")
    .Field("fireflyOffset", &WallDetect::fireflyOffset));

}  // namespace tether
