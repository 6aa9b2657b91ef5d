#include "platform/engine/Log.h"

#include <cstdio>
#include <cstdlib>

namespace ts {

namespace {
LogSink& Sink() {
  static LogSink sink;
  return sink;
}
AssertHook& Hook() {
  static AssertHook hook;
  return hook;
}
bool g_verbose = false;
}  // namespace

void Log(LogLevel level, const char* tag, const std::string& message) {
  if (level == LogLevel::Info && !g_verbose) return;
  if (Sink()) {
    Sink()(level, tag, message);
    return;
  }
  const char* lv = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  std::fprintf(stderr, "[%s] %s%s\n", tag, lv, message.c_str());
}

LogSink SetLogSink(LogSink sink) {
  LogSink old = std::move(Sink());
  Sink() = std::move(sink);
  return old;
}

void SetLogVerbose(bool verbose) { g_verbose = verbose; }

namespace {
bool g_driverThreads = false;
}
void MarkDriverThreadsStarted() { g_driverThreads = true; }
bool DriverThreadsStarted() { return g_driverThreads; }

void SetAssertHook(AssertHook hook) { Hook() = std::move(hook); }

void AssertFailed(const char* expr, const char* file, int line, const std::string& msg) {
  if (Hook()) Hook()(expr, file, line, msg);
  std::fprintf(stderr, "[engine] assertion failed: %s (%s:%d): %s\n", expr, file, line, msg.c_str());
  std::abort();
}

}  // namespace ts
