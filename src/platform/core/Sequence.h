#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//
//   Sequence Blink() {
//     co_await WaitForSeconds{0.5f};      // scaled game time; stands still at time scale 0
//     co_await WaitForRealSeconds{0.2f};  // real time
//     co_await NextFrame{};               // the next frame's sequence phase
//     co_await EndOfFrame{};              // after this frame's rendering
//     co_await Other();                   // runs Other() to its end first
//   }
//   StartSequence(Blink());
//
// A sequence runs its first step inside StartSequence. It ends without running its remaining
// steps when its component's object is destroyed or deactivated, or its scene is unloaded.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

namespace tether {

struct WaitForSeconds { float seconds; };
struct WaitForRealSeconds { float seconds; };
struct NextFrame {};
struct EndOfFrame {};

enum class WaitKind : std::uint8_t { None, Frame, ScaledTime, RealTime, EndOfFrame, Child };

class Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct WaitAwaiter {
    promise_type& promise;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };

  struct ChildAwaiter {
    promise_type& parent;
    Handle child;
    bool await_ready();
    void await_suspend(std::coroutine_handle<>) noexcept;
    void await_resume() noexcept;
  };

  struct promise_type {
    WaitKind kind = WaitKind::None;
    double until = 0;           // time or real time at which a timed wait ends
    std::uint64_t setFrame = 0; // frame in which the wait began
    bool setAtEndOfFrame = false;
    Handle child;               // awaited sub-sequence, owned
    Handle parent;
    std::exception_ptr error;
    static bool inEndOfFramePhase;  // set by the scheduler while it runs end-of-frame waits

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    WaitAwaiter await_transform(WaitForSeconds w);
    WaitAwaiter await_transform(WaitForRealSeconds w);
    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(EndOfFrame);
    ChildAwaiter await_transform(Sequence&& child);
  };

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) { Reset(); handle_ = std::exchange(o.handle_, {}); }
    return *this;
  }
  ~Sequence() { Reset(); }

  Handle Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return static_cast<bool>(handle_); }

 private:
  void Reset();
  Handle handle_;
};

/// A started sequence, as the scheduler and its component see it.
struct SequenceState {
  Sequence::Handle root;
  std::shared_ptr<class Object> owner;  // keeps the owner's memory while the frame exists
  bool stopped = false;
  bool running = false;

  ~SequenceState();
  bool Done() const { return !root || root.done(); }
};

/// Identifies a started sequence so that it can be stopped alone.
using SequenceId = std::weak_ptr<SequenceState>;

enum class SequencePhase { Update, EndOfFrame };

/// Destroys a coroutine frame together with any sub-sequence it awaits.
void DestroySequenceFrames(Sequence::Handle root);
/// Advances one sequence if its innermost wait is over; returns false when it has finished.
bool StepSequence(SequenceState& state, SequencePhase phase);
/// The very first step, run by StartSequence.
void BeginSequence(SequenceState& state);

}  // namespace tether
