/*
 * Each operator new below goes through Allocate or AllocateAligned, which bump the calling
 * thread's counter, offer the call to Trace and then take memory from malloc or aligned_alloc. The
 * counter, the tracing flags and the stack slots are all thread_local, so no locking is needed and
 * a thread sees just its own numbers. A caller therefore turns tracing on, runs the watched code
 * and prints from one and the same thread.
 */
#include "support/AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
thread_local std::uint64_t tAllocations = 0;

// The traced stacks live in fixed arrays: recording one must not allocate.
constexpr int kTracedStacks = 4;
constexpr int kStackDepth = 24;
struct Traced {
  void* frames[kStackDepth];
  int depth;
};
thread_local bool tTracing = false;
// Breaks recursion: if backtrace itself calls operator new, the nested Trace returns at once
// instead of taking another slot.
thread_local bool tInTrace = false;
thread_local int tTracedCount = 0;
thread_local Traced tTraced[kTracedStacks];

void Trace() {
  // Once the four slots are full, later allocations are still counted but their stacks are
  // dropped.
  if (!tTracing || tInTrace || tTracedCount >= kTracedStacks) return;
  tInTrace = true;
  Traced& t = tTraced[tTracedCount++];
  t.depth = backtrace(t.frames, kStackDepth);
  tInTrace = false;
}

void* Allocate(std::size_t size) {
  ++tAllocations;
  Trace();
  // malloc(0) may return null, which the loop would take for exhausted memory.
  if (size == 0) size = 1;
  for (;;) {
    if (void* p = std::malloc(size)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  ++tAllocations;
  Trace();
  const auto a = static_cast<std::size_t>(align);
  // aligned_alloc wants a multiple of the alignment: 40 bytes at 32 become 64. Size 0 stays 0 here
  // and is raised to one alignment unit below.
  const std::size_t rounded = (size + a - 1) / a * a;
  for (;;) {
    if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}
}  // namespace

std::uint64_t tether::test::ThreadAllocations() { return tAllocations; }

void tether::test::TraceAllocations(bool on) {
  if (on) {
    // The first backtrace loads the unwinder, which allocates: done here, outside the trace.
    void* warm[2];
    tInTrace = true;
    backtrace(warm, 2);
    tInTrace = false;
    tTracedCount = 0;
  }
  tTracing = on;
}

void tether::test::PrintTracedAllocations() {
  const bool was = tTracing;
  tTracing = false;
  for (int i = 0; i < tTracedCount; ++i) {
    std::fprintf(stderr, "allocation %d:\n", i + 1);
    // backtrace_symbols_fd writes straight to the descriptor, past stdio, so the heading is
    // flushed first to stay above its stack.
    std::fflush(stderr);
    // Skips the counter's own frames.
    const int skip = tTraced[i].depth > 2 ? 2 : 0;
    backtrace_symbols_fd(tTraced[i].frames + skip, tTraced[i].depth - skip, STDERR_FILENO);
  }
  tTracing = was;
}

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }

// free accepts memory from both malloc and aligned_alloc, so every form can ignore size and
// alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
