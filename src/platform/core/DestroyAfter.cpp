/*
 * Hands its object and the delay to the world once, at Start; it keeps no countdown of its own.
 */
#include "platform/core/DestroyAfter.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace tether {

void DestroyAfter::Start() { world().Destroy(gameObject(), seconds); }

TETHER_REGISTER(DestroyAfter, "DestroyAfter",
    .Field("seconds", &DestroyAfter::seconds)
    .Doc("scaled seconds from the start to the removal"));

}  // namespace tether
