// Logging and engine checks.
// Content errors (a bad scene file, a missing reference) are logged with a
// subsystem tag and the game goes on. Engine invariants go through TS_ASSERT,
// whose hook tests turn into failures.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace ts {

enum class LogLevel { Info, Warning, Error };

/// Writes one diagnostic line "[tag] message" (stderr by default).
void Log(LogLevel level, const char* tag, const std::string& message);
inline void LogInfo(const char* tag, const std::string& m) { Log(LogLevel::Info, tag, m); }
inline void LogWarning(const char* tag, const std::string& m) { Log(LogLevel::Warning, tag, m); }
inline void LogError(const char* tag, const std::string& m) { Log(LogLevel::Error, tag, m); }

using LogSink = std::function<void(LogLevel, const char*, const std::string&)>;
/// Replaces where log lines go; returns the previous sink. An empty sink restores stderr.
LogSink SetLogSink(LogSink sink);
/// Info lines are dropped unless verbose (the runner's --verbose).
void SetLogVerbose(bool verbose);

/// A short, printable excerpt of outside text for messages: control bytes,
/// C1 and direction controls and invalid UTF-8 escaped, at most `max`
/// characters, with the full size when cut.
std::string Excerpt(const std::string& text, size_t max = 60);

/// Thrown when game code follows an empty reference. The frame loop catches it
/// around each callback, logs it with the component and callback, and goes on.
struct NullReference : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Set once the process has started a system driver (GL, audio device) whose
/// own threads outlive it; the executables then end without the exit-time
/// teardown that could race those threads.
void MarkDriverThreadsStarted();
bool DriverThreadsStarted();

using AssertHook = std::function<void(const char* expr, const char* file, int line, const std::string& msg)>;
/// Called when an engine invariant fails (default: log and abort).
void SetAssertHook(AssertHook hook);
[[noreturn]] void AssertFailed(const char* expr, const char* file, int line, const std::string& msg);

}  // namespace ts

#define TS_ASSERT(cond, msg)                                           \
  do {                                                                 \
    if (!(cond)) ::ts::AssertFailed(#cond, __FILE__, __LINE__, (msg)); \
  } while (0)
