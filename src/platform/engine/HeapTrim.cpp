/*
 * Asks glibc to release free heap pages; elsewhere the function is empty.
 */
#include "platform/engine/HeapTrim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ts {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace ts
