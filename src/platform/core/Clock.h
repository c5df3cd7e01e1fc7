#pragma once
// The world's clocks: frame time, scaled game time, real time, the global time scale and the
// physics step length. Time scale and step length are global: they survive scene loads.
#include <cstdint>

namespace tether {

class Clock {
 public:
  /// Starts a frame that lasted `realSeconds` of real (unscaled) time.
  void BeginFrame(double realSeconds);
  /// Enters and leaves a physics step: while inside, deltaTime() is the step length.
  void BeginPhysicsStep() { inPhysicsStep_ = true; fixedTime_ += fixedDeltaTime_; }
  void EndPhysicsStep() { inPhysicsStep_ = false; }

  float deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : static_cast<float>(deltaTime_); }
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
  double time() const { return time_; }                 ///< scaled seconds since start
  double realtimeSinceStartup() const { return realTime_; }
  double fixedTime() const { return fixedTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float seconds);
  std::uint64_t frameCount() const { return frameCount_; }

  /// Longest scaled time one frame may cover; a late frame does not make physics spiral.
  float maximumDeltaTime = 1.0f / 3.0f;
  /// Physics steps that one frame may run at most.
  int maxStepsPerFrame = 8;

  /// Physics steps due this frame (consumes them from the accumulator).
  int TakeDueSteps();

 private:
  double deltaTime_ = 0, unscaledDeltaTime_ = 0;
  double time_ = 0, realTime_ = 0, fixedTime_ = 0;
  double accumulator_ = 0;
  float timeScale_ = 1;
  float fixedDeltaTime_ = 0.02f;
  bool inPhysicsStep_ = false;
  std::uint64_t frameCount_ = 0;
};

}  // namespace tether
