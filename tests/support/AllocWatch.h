// Watches the heap from inside a test without replacing operator new for the
// whole test binary: the sanitizer runtime calls our hooks on every malloc and
// free. Outside the sanitizer build the hooks are absent and Installed() says so.
#pragma once

#include <atomic>
#include <cstddef>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*)) __attribute__((weak));

namespace ts::test {

namespace alloc_watch_detail {
inline thread_local bool t_counting = false;
inline std::atomic<int> g_events{0};
inline void OnMalloc(const volatile void*, size_t) {
  if (t_counting) g_events.fetch_add(1, std::memory_order_relaxed);
}
inline void OnFree(const volatile void*) {
  if (t_counting) g_events.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace alloc_watch_detail

// Counts allocations and frees made by this thread while alive.
class AllocWatch {
 public:
  static bool Installed() {
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks &&
        __sanitizer_install_malloc_and_free_hooks(&alloc_watch_detail::OnMalloc, &alloc_watch_detail::OnFree) != 0;
    return installed;
  }
  AllocWatch() {
    alloc_watch_detail::g_events = 0;
    alloc_watch_detail::t_counting = true;
  }
  ~AllocWatch() { alloc_watch_detail::t_counting = false; }
  AllocWatch(const AllocWatch&) = delete;
  AllocWatch& operator=(const AllocWatch&) = delete;
  int count() const { return alloc_watch_detail::g_events.load(); }
};

}  // namespace ts::test
