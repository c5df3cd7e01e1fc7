#include "platform/Services.h"

#include "platform/Input.h"
#include "platform/PhysicsWorld.h"
#include "platform/Preferences.h"
#include "platform/Random.h"

namespace tether {
Services::Services() = default;
Services::~Services() {
  // Physics goes first: its bodies belong to components that the world has already torn down.
  physics.reset();
}
}  // namespace tether
