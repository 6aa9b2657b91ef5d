// Counts heap allocations made by the process (global operator new), so
// benchmarks can report allocations per frame.
#pragma once

#include <cstddef>

namespace ts::bench {
size_t AllocationCount();
}
