#include "level_objects/WallEnd.h"

#include "platform/physics/Collider2D.h"
#include "platform/core/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"
#include "player/Player.h"

namespace tether {

void WallEnd::OnTriggerEnter(Collider2D& other) {
  if (other.gameObject()->tag != "Player") return;
  if (Player* player = other.gameObject()->GetComponent<Player>()) player->canDash = true;
  world().clock().SetTimeScale(1);  // the step length stays as the last slow motion left it
}

TETHER_REGISTER(WallEnd, "WallEnd", .About("Give the object a trigger collider."));

}  // namespace tether
