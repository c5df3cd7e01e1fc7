#pragma once
// Counts heap allocations made through operator new, for the frame benchmark and the test that a
// steady level frame allocates nothing. Linking AllocationCounter.cpp into a binary replaces the
// global operator new and delete of that binary; the count is kept per thread, so the audio
// worker's renders do not show up in the main thread's frames.
#include <cstdint>

namespace tether::test {

/// Allocations made by the calling thread since it started.
std::uint64_t ThreadAllocations();

/// While on, the calling thread keeps the call stacks of its first few allocations (without
/// allocating for it); turning it on forgets the ones kept before.
void TraceAllocations(bool on);
/// Writes the call stacks kept since tracing was turned on to stderr (symbols where the binary
/// exports them, else module offsets for addr2line).
void PrintTracedAllocations();

}  // namespace tether::test
