#include "platform/system/HeapPolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tether {

void HeapPolicy::ReturnBigBlocks() {
#if defined(__GLIBC__)
  // Setting it also stops the threshold from moving.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kOwnMappingBytes));
#endif
}

}  // namespace tether
