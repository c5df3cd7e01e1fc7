#include "level_objects/EndGround.h"

#include "platform/scene/TypeRegistry.h"

namespace tether {

// Deliberately empty: completing the level belongs to the character's own contact rules.
void EndGround::OnTriggerEnter(Collider2D& /*other*/) {}

TETHER_REGISTER(EndGround, "EndGround");

}  // namespace tether
