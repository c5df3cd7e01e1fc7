/*
 * Turns a touch on a deadly object into a death report to the level controller, and works out the
 * area such an object can reach. Report goes through the object's marker where there is one, and
 * Hit then filters repeats by the collider, frame and physics step it saw last.
 */
#include "progress/Hazard.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/TypeRegistry.h"
#include "progress/GameplayController.h"

namespace tether {

bool Hazard::Hit(const Collider2D& other) {
  const Clock& clock = world().clock();
  // One frame can hold several physics steps, so the fixed time must match as well as the frame.
  const bool sameTouch = lastOther_ == &other && lastFrame_ == world().frame() && lastStepTime_ == clock.fixedTime();
  if (sameTouch) return false;
  lastOther_ = &other;
  lastFrame_ = world().frame();
  lastStepTime_ = clock.fixedTime();
  if (!GameplayController::instance) return false;
  GameplayController::instance->PlayerDied();
  return true;
}

void Hazard::Report(GameObject& self, const Collider2D& other) {
  if (Hazard* marker = self.GetComponent<Hazard>()) {
    marker->Hit(other);
  } else if (GameplayController::instance) {
    GameplayController::instance->PlayerDied();
  }
}

std::vector<Bounds2D> Hazard::Reach() const {
  std::vector<Bounds2D> out;
  for (const auto& c : gameObject()->components()) {
    const auto* collider = dynamic_cast<const Collider2D*>(c.get());
    if (!collider || !collider->IsActiveAndEnabled()) continue;
    std::optional<Bounds2D> area = Physics2D::Bounds(*collider);
    if (!area) continue;
    // The walk starts at the hazard's own object, and each mover further up widens the box already
    // widened below it.
    for (const GameObject* o = gameObject(); o; o = o->parent()) {
      for (const auto& mc : o->components()) {
        if (const auto* mover = dynamic_cast<const HazardPath*>(mc.get()); mover && mc->IsActiveAndEnabled()) {
          mover->Widen(*area);
        }
      }
    }
    out.push_back(*area);
  }
  return out;
}

TETHER_REGISTER(Hazard, "Hazard",
    .About("Put it on every object whose touch kills, beside its Spike, Chain, FSpike or Enemy "
           "and its trigger collider."));

}  // namespace tether
