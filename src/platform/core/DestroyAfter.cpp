#include "platform/core/DestroyAfter.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace tether {

void DestroyAfter::Start() { world().Destroy(gameObject(), seconds); }

// Scene keys: "seconds" (float, scaled seconds, default 1).
TETHER_REGISTER(DestroyAfter, "DestroyAfter", .Field("seconds", &DestroyAfter::seconds));

}  // namespace tether
