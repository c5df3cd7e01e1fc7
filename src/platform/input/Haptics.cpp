/*
 * Limits rumble requests, keeps them in a bounded history and hands each accepted one to the
 * backend's Play. State reads the same history back as a JSON array, oldest first.
 */
#include "platform/input/Haptics.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/Services.h"
#include "platform/core/World.h"

namespace tether {

Haptics& Haptics::Of(World& world) {
  auto& haptics = world.services().haptics;
  if (!haptics) haptics = std::make_unique<RecordingHaptics>();
  return *haptics;
}

void Haptics::Rumble(World& world, float strength, float seconds, const std::string& reason) {
  // NaN goes to 0 as well: a tuning value gone wrong must not reach a device driver.
  strength = strength > 0 ? std::min(strength, 1.0f) : 0.0f;
  seconds = seconds > 0 ? std::min(seconds, 2.0f) : 0.0f;
  if (!enabled_ || strength == 0 || seconds == 0) return;
  // Stored after clamping and before Play, so the history holds the numbers the backend gets: a
  // request of 1.7 for 5 seconds is kept and played as 1 for 2.
  history_.push_back({world.clock().frameCount(), strength, seconds, reason});
  while (history_.size() > kHistory) history_.pop_front();
  Play(strength, seconds);
}

nlohmann::json Haptics::State() const {
  nlohmann::json out = nlohmann::json::array();
  for (const Pulse& p : history_)
    out.push_back({{"frame", p.frame}, {"strength", p.strength}, {"seconds", p.seconds}, {"reason", p.reason}});
  return out;
}

}  // namespace tether
