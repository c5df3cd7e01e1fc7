#include "platform/system/HeapPolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/core/World.h"

namespace tether {

void HeapPolicy::ReturnBigBlocks() {
#if defined(__GLIBC__)
  // Setting it also stops the threshold from moving.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kOwnMappingBytes));
#endif
}

void HeapPolicy::ReturnFreePagesAfterLoads() {
  World::AddSceneLoadHook([](World&) { ReturnFreePages(); });
}

void HeapPolicy::ReturnFreePages() {
#if defined(__GLIBC__)
  malloc_trim(0);  // every arena, not only the calling thread's
#endif
}

}  // namespace tether
