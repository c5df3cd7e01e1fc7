/*
 * Keeps one demonstration state per world in its services: Of makes it on first use, while Running
 * only looks, so asking leaves no state behind.
 */
#include "platform/system/Demonstration.h"

#include <memory>

#include "platform/core/Services.h"
#include "platform/core/World.h"

namespace tether {

Demonstration& Demonstration::Of(World& world) {
  auto& demo = world.services().demo;
  if (!demo) demo = std::make_unique<Demonstration>();
  return *demo;
}

bool Demonstration::Running(World& world) {
  const auto& demo = world.services().demo;
  return demo && demo->active;
}

bool Demonstration::Start() {
  if (!available) return false;
  active = true;
  // Forgets a tap from an earlier run.
  interrupted = false;
  return true;
}

}  // namespace tether
