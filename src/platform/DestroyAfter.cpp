#include "platform/DestroyAfter.h"

#include "platform/TypeRegistry.h"
#include "platform/World.h"

namespace tether {

void DestroyAfter::Start() { world().Destroy(gameObject(), seconds); }

// Scene keys: "seconds" (float, scaled seconds, default 1).
TETHER_REGISTER(DestroyAfter, "DestroyAfter", .Field("seconds", &DestroyAfter::seconds));

}  // namespace tether
