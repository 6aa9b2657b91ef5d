/*
 * Turns JSON text from outside into a value, or into an error with a message and a byte offset.
 * One pass over the text first checks nesting, string length and number range; only text that
 * passes reaches the library parser, whose exceptions become the same kind of error. Callers can
 * turn the offset into a line and column for their own message.
 */
#include "platform/scene/SafeJson.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace ts {

namespace {
// Nesting and numbers checked without recursion before the parser runs: the
// parser would take a number beyond double range for an exception of its own.
bool Prescan(const std::string& t, size_t maxDepth, JsonError& err) {
  size_t depth = 0, stringStart = 0;
  bool inString = false;
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (inString) {
      // An escape takes the next byte with it, so the quote in \" does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      if (i - stringStart > kMaxJsonString) {
        err.what = "a text longer than " + std::to_string(kMaxJsonString) + " bytes (the cap on one string)";
        err.offset = stringStart;
        return false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
      stringStart = i;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) {
        err.what = "nested deeper than " + std::to_string(maxDepth) + " levels";
        err.offset = i;
        return false;
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A stray closing bracket at depth 0 is left for the parser to refuse; counting it would
      // wrap the unsigned depth.
      --depth;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      size_t j = i;
      while (j < t.size() && (std::isdigit(static_cast<unsigned char>(t[j])) || t[j] == '-' || t[j] == '+' ||
                              t[j] == '.' || t[j] == 'e' || t[j] == 'E'))
        ++j;
      // At most 400 bytes are copied. strtod gives infinity past the double range, so 1e999 is
      // refused and 1e300 passes.
      std::string num = t.substr(i, std::min<size_t>(j - i, 400));
      double v = std::strtod(num.c_str(), nullptr);
      if (std::isinf(v)) {
        err.what = "the number " + (num.size() > 40 ? num.substr(0, 40) + "..." : num) + " is out of range";
        err.offset = i;
        return false;
      }
      i = j - 1;
    }
  }
  return true;
}

// Drops the library's bracketed prefix: "[json.exception.parse_error.101] parse error" keeps only
// "parse error".
std::string Trimmed(const std::string& msg) {
  size_t p = msg.find("] ");
  std::string m = p == std::string::npos ? msg : msg.substr(p + 2);
  // The library quotes the last token it read: any length, any bytes.
  return Excerpt(m, 160);
}
}  // namespace

std::string LineColumn(const std::string& text, size_t offset) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

bool ParseOutsideJson(const std::string& text, json& out, JsonError& err) {
  if (!Prescan(text, kMaxJsonDepth, err)) {
    out = nullptr;
    return false;
  }
  try {
    out = json::parse(text);
    return true;
  } catch (const json::parse_error& e) {
    err.what = "malformed JSON (" + Trimmed(e.what()) + ")";
    // The library counts bytes from 1, JsonError from 0.
    err.offset = e.byte > 0 ? e.byte - 1 : 0;
  } catch (const json::exception& e) {
    // Anything the prescan let through (it should leave nothing).
    err.what = Trimmed(e.what());
    err.offset = 0;
  } catch (const std::exception& e) {
    err.what = std::string("cannot be read (") + e.what() + ")";
    err.offset = 0;
  }
  out = nullptr;
  return false;
}

std::string DumpForMessage(const json& v, size_t max) {
  std::string s;
  try {
    s = v.dump(-1, ' ', false, json::error_handler_t::replace);
  } catch (const std::exception&) { s = "(unprintable value)"; }
  // The size note comes on top of max: a 5000-byte dump with max 200 gives 200 bytes and "...
  // (5000 bytes)".
  if (s.size() > max) s = s.substr(0, max) + "... (" + std::to_string(s.size()) + " bytes)";
  return s;
}

}  // namespace ts
