/*
 * Polls the unscaled clock once a frame, so the wait can overrun by up to one frame's length.
 */
#include "progress/RealTimeDelay.h"

#include "platform/core/World.h"

namespace tether {

Sequence RealTimeDelay::WaitForRealSeconds(float time) {
  const Clock& clock = World::Current().clock();
  const double start = clock.realtimeSinceStartup();
  while (clock.realtimeSinceStartup() - start < static_cast<double>(time)) co_await NextFrame{};
}

}  // namespace tether
