/*
 * Turns the character to the right on contact and shows the opposite wall, using the sprite
 * renderer that Start looked up.
 */
#include "level_objects/RightCollider.h"

#include "platform/physics/Collider2D.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"
#include "player/Player.h"

namespace tether {

void RightCollider::Start() {
  // The lookup runs once per start, so a sprite object that appears later is not picked up here.
  if (GameObject* sprite = world().Find(kSpriteObject)) sr = sprite->GetComponent<SpriteRenderer>();
}

void RightCollider::OnTriggerEnter(Collider2D& other) {
  if (other.gameObject()->tag != "Player") return;
  if (left) left->SetActive(true);
  // The flip is the facing that the dash reads; the flags are the direction of the hook's push.
  if (sr) sr->flipX = false;
  // Clearing left along with setting right keeps the two from both being true after a touch. A
  // tagged object without a Player component still gets the wall and the flip.
  if (Player* player = other.gameObject()->GetComponent<Player>()) {
    player->right = true;
    player->left = false;
  }
}

TETHER_REGISTER(RightCollider, "RightCollider",
    .About("This wall stays active after a touch and repeats its rule on the next one.")
    .Field("sr", &RightCollider::sr)
    .Doc("sprite renderer of the character (replaced at start by the one on \"Sprite\")")
    .Field("left", &RightCollider::left)
    .Doc("the opposite wall object, shown on contact"));

}  // namespace tether
