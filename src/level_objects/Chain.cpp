#include "level_objects/Chain.h"

#include "platform/physics/Collider2D.h"
#include "platform/core/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "progress/Hazard.h"

namespace tether {

void Chain::OnTriggerEnter(Collider2D& other) {
  // The level controller decides whether a shield, mega dash or ULT absorbs the hit.
  if (other.gameObject()->tag == "Player") Hazard::Report(*gameObject(), other);
}

TETHER_REGISTER(Chain, "Chain", .About("Give the object a trigger collider and a Hazard marker."));

}  // namespace tether
