/*
 * Gives a world its mix, made on first request with both gains at 1.
 */
#include "platform/audio/AudioMix.h"

#include <memory>

#include "platform/core/Services.h"
#include "platform/core/World.h"

namespace tether {

AudioMix& AudioMix::Of(World& world) {
  auto& mix = world.services().mix;
  if (!mix) mix = std::make_unique<AudioMix>();
  return *mix;
}

}  // namespace tether
