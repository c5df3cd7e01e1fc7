#include "platform/anim/TweenRunner.h"

#include <map>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace tether {

namespace {
// Runners by world. A world being torn down drops them, so that a world made later at the same
// address starts empty.
std::map<const World*, std::unique_ptr<TweenRunner>>& Runners() {
  static std::map<const World*, std::unique_ptr<TweenRunner>> runners;
  return runners;
}
void DropRunners() { Runners().clear(); }
}  // namespace

TweenRunner& TweenRunner::Of(World& world) {
  static const bool hooked = (World::AddTeardownHook(&DropRunners), true);
  (void)hooked;
  auto& slot = Runners()[&world];
  if (!slot) slot.reset(new TweenRunner(world));
  return *slot;
}

void TweenRunner::Add(std::shared_ptr<TweenState> tween) {
  if (tween) tweens_.push_back(std::move(tween));
}

void TweenRunner::Tick() {
  if (lastFrame_ == world_.frame()) return;
  lastFrame_ = world_.frame();
  Advance(world_.clock().deltaTime(), world_.clock().unscaledDeltaTime());
}

void TweenRunner::Advance(float scaledSeconds, float realSeconds) {
  // Callbacks may add tweens; those wait for the next frame.
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::shared_ptr<TweenState> t = tweens_[i];
    if (t->finished) continue;
    if (!t->owner) {
      t->finished = true;  // its object is gone, and with it the tween
      continue;
    }
    t->elapsed += t->unscaled ? realSeconds : scaledSeconds;
    // A microsecond of slack absorbs float frame lengths that add up to just under the mark.
    constexpr double kSlack = 1e-6;
    if (t->elapsed + kSlack < t->delay) continue;
    if (!t->begun) {
      t->begun = true;
      if (t->capture) t->capture();
    }
    const double moving = t->elapsed - t->delay;
    const bool done = t->duration <= 0 || moving + kSlack >= t->duration;
    const float progress = done ? 1.0f : static_cast<float>(moving / t->duration);
    if (t->apply) t->apply(Evaluate(t->ease, progress));
    if (done) {
      t->finished = true;
      if (t->onComplete) {
        auto callback = std::move(t->onComplete);
        t->onComplete = nullptr;
        callback();
      }
    }
  }
  std::erase_if(tweens_, [](const auto& t) { return t->finished; });
}

std::size_t TweenRunner::activeCount() const {
  std::size_t n = 0;
  for (const auto& t : tweens_) n += t->finished ? 0 : 1;
  return n;
}

}  // namespace tether
