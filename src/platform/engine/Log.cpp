/*
 * Writes tagged diagnostic lines to a replaceable sink or to stderr, and ends the process on
 * failed engine checks. On the stderr path Log runs each message through Excerpt, then counts
 * repeats of the resulting line to thin them out. The sink, assert hook, verbosity and driver flag
 * are process-wide state.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_map>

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
constexpr size_t kMaxLogLine = 600;
constexpr unsigned long kRepeatsShown = 3;
}  // namespace

// The verbosity check comes before the sink, so a sink misses quiet Info lines too. What it does
// get is the raw message, uncut and unescaped, on every repeat.
void Log(LogLevel level, const char* tag, const std::string& message) {
  if (level == LogLevel::Info && !g_verbose) return;
  if (Sink()) {
    Sink()(level, tag, message);
    return;
  }
  const char* lv = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  // A message may carry outside text: no terminal escapes or line breaks reach
  // the console, and a runaway message is cut.
  std::string line = Excerpt(message, kMaxLogLine);
  // The same error every frame would bury everything else: the first few go
  // out, then one line at each power of ten. Counting (not timing) keeps
  // headless runs deterministic.
  if (level != LogLevel::Info) {
    static std::unordered_map<std::string, unsigned long> seen;
    // Bounds the table's memory; counts then restart, so a repeating message shows its first three
    // again.
    if (seen.size() > 4096) seen.clear();
    unsigned long n = ++seen[std::string(tag) + '\n' + line];
    if (n > kRepeatsShown) {
      // With n = 4, p stays 10 and the line is dropped; n = 10 prints; n = 11 raises p to 100 and
      // is dropped.
      unsigned long p = 10;
      while (p < n) p *= 10;
      if (p != n) return;
      line += " (repeated " + std::to_string(n) + " times)";
    }
  }
  std::fprintf(stderr, "[%s] %s%s\n", tag, lv, line.c_str());
}
// max counts source characters, not output bytes: a newline counts once but adds two bytes.
std::string Excerpt(const std::string& text, size_t max) {
  std::string out;
  size_t shown = 0, i = 0;
  auto esc = [&](unsigned v) {
    char b[8];
    std::snprintf(b, sizeof b, "\\x%02x", v);
    out += b;
  };
  while (i < text.size() && shown < max) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    ++shown;
    if (c < 0x20 || c == 0x7f) {
      if (c == '\n') out += "\\n";
      else if (c == '\t') out += "\\t";
      else if (c == '\r') out += "\\r";
      else esc(c);
      ++i;
      continue;
    }
    // Doubled so that a backslash in the text can't be mistaken for an escape added here.
    if (c == '\\') {
      out += "\\\\";
      ++i;
      continue;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // A UTF-8 sequence: copied when well formed and not a control or direction mark.
    size_t n = c >= 0xf0 && c < 0xf5 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
    // The lead byte gives the top bits and each later byte six more: e2 82 ac goes 0x2, 0x82,
    // 0x20ac.
    unsigned cp = n == 4 ? c & 0x07 : n == 3 ? c & 0x0f : c & 0x1f;
    bool good = n != 0 && i + n <= text.size();
    for (size_t k = 1; good && k < n; ++k) {
      unsigned char d = static_cast<unsigned char>(text[i + k]);
      good = (d & 0xc0) == 0x80;
      cp = (cp << 6) | (d & 0x3f);
    }
    // Refuses overlong forms and surrogates: e0 80 af decodes to 0x2f, below 0x800.
    if (good)
      good = !(n == 3 && cp < 0x800) && !(n == 4 && (cp < 0x10000 || cp > 0x10ffff)) && !(cp >= 0xd800 && cp <= 0xdfff);
    bool control = good && ((cp >= 0x80 && cp < 0xa0) || (cp >= 0x200e && cp <= 0x200f) ||
                            (cp >= 0x202a && cp <= 0x202e) || (cp >= 0x2066 && cp <= 0x2069));
    if (!good) {
      esc(c);
      // Only the lead byte is consumed, so the bytes after it are examined afresh.
      ++i;
      continue;
    }
    if (control) {
      char b[12];
      std::snprintf(b, sizeof b, "\\u%04x", cp);
      out += b;
    } else {
      out.append(text, i, n);
    }
    i += n;
  }
  if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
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
  // The hook runs first; if it returns, the process still aborts, so a test hook has to throw.
  if (Hook()) Hook()(expr, file, line, msg);
  std::fprintf(stderr, "[engine] assertion failed: %s (%s:%d): %s\n", expr, file, line, msg.c_str());
  std::abort();
}

}  // namespace ts
