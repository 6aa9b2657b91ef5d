// SDL, D-Bus and Mesa keep a few one-off allocations alive until the process
// exits (Mesa builds caches on the first draw, blit or upload of each kind).
// Calls into them run inside a LeakScope so sanitizer builds report only our
// own leaks. Nothing at all in other builds.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define TS_RENDER_HAS_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define TS_RENDER_HAS_LSAN 1
#endif
#endif

namespace ts::render {

struct LeakScope {
#ifdef TS_RENDER_HAS_LSAN
  LeakScope() { __lsan_disable(); }
  ~LeakScope() { __lsan_enable(); }
#else
  LeakScope() {}  // user-provided, so a scope object never reads as unused
  ~LeakScope() {}
#endif
  LeakScope(const LeakScope&) = delete;
  LeakScope& operator=(const LeakScope&) = delete;
};

}  // namespace ts::render
