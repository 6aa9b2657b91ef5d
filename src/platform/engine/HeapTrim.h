// Handing freed memory back to the system. The C library keeps freed pages for
// reuse; after a scene swap (the old scene and the new one's file text gone)
// that is megabytes of a phone's memory held for nothing.
#pragma once

namespace ts {

/// Returns the heap's whole free pages to the system (nothing where the C
/// library offers no way to).
void ReturnFreedMemory();

}  // namespace ts
