/*
 * Turns the character to the left on contact and shows the opposite wall. Start looks up the
 * sprite renderer that the contact later flips.
 */
#include "level_objects/LeftCollider.h"

#include "platform/physics/Collider2D.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"
#include "player/Player.h"

namespace tether {

void LeftCollider::Start() {
  // If no object has that name, sr keeps the reference the scene gave it.
  if (GameObject* sprite = world().Find(kSpriteObject)) sr = sprite->GetComponent<SpriteRenderer>();
}

void LeftCollider::OnTriggerEnter(Collider2D& other) {
  if (other.gameObject()->tag != "Player") return;
  if (right) right->SetActive(true);
  // The flip is the facing that the dash reads; the flags are the direction of the hook's push.
  if (sr) sr->flipX = true;
  // Both flags are written, so left replaces right whatever was set before. This does not depend
  // on sr or the opposite wall being present.
  if (Player* player = other.gameObject()->GetComponent<Player>()) {
    player->right = false;
    player->left = true;
  }
}

TETHER_REGISTER(LeftCollider, "LeftCollider",
    .About("This wall stays active after a touch and repeats its rule on the next one.")
    .Field("sr", &LeftCollider::sr)
    .Doc("sprite renderer of the character (replaced at start by the one on \"Sprite\")")
    .Field("right", &LeftCollider::right)
    .Doc("the opposite wall object, shown on contact"));

}  // namespace tether
