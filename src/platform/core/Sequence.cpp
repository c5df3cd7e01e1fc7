/*
 * Runs coroutine sequences a step at a time. A co_await records in the promise what it waits for,
 * and StepSequence tests only the innermost frame of the chain, resuming it once its wait is over.
 * A finished sub-sequence is destroyed and its parent goes on within the same step. Exceptions are
 * stored in the promises and rethrown to the caller of BeginSequence or StepSequence once they
 * reach the root. Timed and frame waits read the current world's clock, so a world must be
 * running.
 */
#include "platform/core/Sequence.h"

#include "platform/core/World.h"

namespace tether {

namespace {
Sequence::WaitAwaiter Wait(Sequence::promise_type& p, WaitKind kind, double until) {
  const Clock& clock = World::Current().clock();
  p.kind = kind;
  p.until = until;
  p.setFrame = clock.frameCount();
  p.setAtEndOfFrame = false;
  return {p};
}

bool WaitIsOver(const Sequence::promise_type& p, SequencePhase phase, const Clock& clock) {
  if (p.kind == WaitKind::EndOfFrame) {
    // Begun during frame 10's update, the wait ends at the end of frame 10; begun in that end
    // phase itself, it ends at the end of frame 11.
    return phase == SequencePhase::EndOfFrame && !(p.setAtEndOfFrame && p.setFrame == clock.frameCount());
  }
  if (phase != SequencePhase::Update) return false;
  // Even WaitForSeconds{0} lasts until a later frame, so a loop of zero waits cannot spin within
  // one step.
  const bool laterFrame = clock.frameCount() > p.setFrame;
  switch (p.kind) {
    case WaitKind::None: return true;
    case WaitKind::Frame: return laterFrame;
    // Begun at time 2.0, a 0.5 s wait has `until` 2.5 and ends in the first later update whose
    // time reaches it; 1e-9 absorbs rounding.
    case WaitKind::ScaledTime: return laterFrame && clock.time() + 1e-9 >= p.until;
    case WaitKind::RealTime: return laterFrame && clock.realtimeSinceStartup() + 1e-9 >= p.until;
    default: return false;
  }
}

// Resumes `leaf` and then every parent whose sub-sequence has just finished.
void ResumeChain(Sequence::Handle leaf) {
  leaf.resume();
  while (leaf.done() && leaf.promise().parent) {
    Sequence::Handle parent = leaf.promise().parent;
    if (leaf.promise().error) parent.promise().error = leaf.promise().error;
    // Unlinked before the resume, as the parent may at once await another sub-sequence and set
    // this link anew.
    parent.promise().child = {};
    leaf.destroy();
    parent.resume();
    leaf = parent;
  }
}
}  // namespace

Sequence::WaitAwaiter Sequence::promise_type::await_transform(WaitForSeconds w) {
  return Wait(*this, WaitKind::ScaledTime, World::Current().clock().time() + w.seconds);
}
Sequence::WaitAwaiter Sequence::promise_type::await_transform(WaitForRealSeconds w) {
  return Wait(*this, WaitKind::RealTime, World::Current().clock().realtimeSinceStartup() + w.seconds);
}
Sequence::WaitAwaiter Sequence::promise_type::await_transform(NextFrame) {
  return Wait(*this, WaitKind::Frame, 0);
}
Sequence::WaitAwaiter Sequence::promise_type::await_transform(EndOfFrame) {
  auto a = Wait(*this, WaitKind::EndOfFrame, 0);
  // Set during the end-of-frame phase itself, the wait lasts until the next frame's end.
  setAtEndOfFrame = World::Current().clock().frameCount() == setFrame && inEndOfFramePhase;
  return a;
}
Sequence::ChildAwaiter Sequence::promise_type::await_transform(Sequence&& child) {
  // Release() passes ownership on, so the temporary Sequence does not destroy the frame.
  return {*this, child.Release()};
}

bool Sequence::promise_type::inEndOfFramePhase = false;

bool Sequence::ChildAwaiter::await_ready() {
  if (!child) return true;
  child.resume();  // a sub-sequence runs its first step at once
  if (child.done()) {
    if (child.promise().error) parent.error = child.promise().error;
    child.destroy();
    child = {};
    return true;
  }
  return false;
}

void Sequence::ChildAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
  parent.kind = WaitKind::Child;
  parent.child = child;
  child.promise().parent = Handle::from_promise(parent);
}

void Sequence::ChildAwaiter::await_resume() noexcept {}

void Sequence::Reset() {
  if (handle_) DestroySequenceFrames(handle_);
  handle_ = {};
}

void DestroySequenceFrames(Sequence::Handle root) {
  while (root) {
    // Read before the destroy, which frees the promise holding the link.
    Sequence::Handle child = root.promise().child;
    root.destroy();
    root = child;
  }
}

SequenceState::~SequenceState() {
  if (root) DestroySequenceFrames(root);
}

void BeginSequence(SequenceState& state) {
  state.running = true;
  ResumeChain(state.root);
  state.running = false;
  if (state.root.promise().error) std::rethrow_exception(std::exchange(state.root.promise().error, nullptr));
}

bool StepSequence(SequenceState& state, SequencePhase phase) {
  if (state.stopped || state.Done()) return false;
  Sequence::Handle leaf = state.root;
  while (leaf.promise().child) leaf = leaf.promise().child;
  if (!WaitIsOver(leaf.promise(), phase, World::Current().clock())) return true;
  // While this is set, World::RunSequences keeps the entry listed even if the step stops its own
  // sequence.
  state.running = true;
  ResumeChain(leaf);
  state.running = false;
  if (state.root.promise().error) std::rethrow_exception(std::exchange(state.root.promise().error, nullptr));
  return !state.Done();
}

}  // namespace tether
