#pragma once
// Counts heap allocations made through operator new, for the frame benchmark and the test that a
// steady level frame allocates nothing. Linking AllocationCounter.cpp into a binary replaces the
// global operator new and delete of that binary; the count is kept per thread, so the audio
// worker's renders do not show up in the main thread's frames.
#include <cstdint>

namespace tether::test {

/// Allocations made by the calling thread since it started.
std::uint64_t ThreadAllocations();

}  // namespace tether::test
