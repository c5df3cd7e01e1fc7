#include "platform/core/Clock.h"

#include <algorithm>

namespace tether {

void Clock::BeginFrame(double realSeconds) {
  ++frameCount_;
  unscaledDeltaTime_ = std::max(0.0, realSeconds);
  realTime_ += unscaledDeltaTime_;
  deltaTime_ = std::min(unscaledDeltaTime_, static_cast<double>(maximumDeltaTime)) * timeScale_;
  time_ += deltaTime_;
  accumulator_ += deltaTime_;
}

void Clock::SetFixedDeltaTime(float seconds) {
  // A zero step would stall physics for ever; keep a sane lower bound.
  fixedDeltaTime_ = std::max(seconds, 1e-4f);
}

int Clock::TakeDueSteps() {
  // A tiny epsilon keeps float step lengths such as 0.025 from losing a step to rounding.
  const double step = fixedDeltaTime_;
  int steps = 0;
  while (accumulator_ + 1e-9 >= step && steps < maxStepsPerFrame) {
    accumulator_ -= step;
    ++steps;
  }
  if (steps == maxStepsPerFrame && accumulator_ >= step) accumulator_ = 0;  // drop what is late
  if (accumulator_ < 0) accumulator_ = 0;
  return steps;
}

}  // namespace tether
