// JSON from outside the program (scene and prefab files, runner values):
// parsed without letting any exception out, with nesting capped so that no
// later copy, print or build of the value can run out of stack.
#pragma once

#include <cstddef>
#include <string>

#include "platform/engine/Reflection.h"

namespace ts {

/// Deepest nesting of arrays and objects accepted (a scene's deepest object tree is far shallower).
constexpr size_t kMaxJsonDepth = 200;
/// Longest text accepted in one JSON string, in bytes.
constexpr size_t kMaxJsonString = 64 * 1024;

struct JsonError {
  std::string what;   // "malformed JSON (...)", "nested deeper than 200 levels", ...
  size_t offset = 0;  // byte offset of the fault in the text
};

/// Parses `text`; on failure returns false and says what and where.
bool ParseOutsideJson(const std::string& text, json& out, JsonError& err);

/// "line L, column C" of a byte offset.
std::string LineColumn(const std::string& text, size_t offset);

/// A value as text for messages: never throws (invalid UTF-8 is replaced), cut to `max` bytes.
std::string DumpForMessage(const json& v, size_t max = 200);

}  // namespace ts
