/*
 * Turns a stored cell plus its type code into the int, float or string a getter asked for.
 * ReadStored converts by the cell's actual kind, using the two strict parsers for text, and hands
 * what it cannot convert to Refuse. A reading that differs from what the setter would have written
 * still succeeds but carries a finding for the log. Nothing here keeps state or touches the
 * database.
 */
#include "platform/store/StoredValue.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/Log.h"

namespace ts {

bool ParseStrictInteger(const std::string& t, long long* out) {
  // Twenty characters is the longest 64-bit value, "-9223372036854775808"; longer text, even
  // zero-padded, is refused.
  if (t.empty() || t.size() > 20) return false;
  size_t i = t[0] == '-' ? 1 : 0;
  if (i == t.size()) return false;
  for (size_t k = i; k < t.size(); ++k)
    if (t[k] < '0' || t[k] > '9') return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(t.c_str(), &end, 10);
  // Twenty digits can still overflow, which strtoll reports only through errno, hence the reset
  // above.
  if (errno == ERANGE || end != t.c_str() + t.size()) return false;
  *out = v;
  return true;
}

bool ParseStrictNumber(const std::string& t, double* out) {
  if (t.empty() || t.size() > 64) return false;
  // Digits, one sign, one point, one exponent: no "nan", "inf", hex or spaces.
  for (char c : t)
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E')) return false;
  // strtod would accept a leading plus, so it is turned away by hand; a plus inside an exponent,
  // as in "1e+20", stays valid.
  if (t[0] == '+') return false;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  // The character check lets "1e" or "1-2" through; strtod stops early on them and the end test
  // refuses them. "1e999" becomes infinity and is refused too.
  if (end != t.c_str() + t.size() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

namespace {

std::string Shown(const StoredCell& c) {
  char b[40];
  switch (c.kind) {
    case StoredCell::Kind::Null: return "no value (NULL)";
    case StoredCell::Kind::Integer: return "the integer " + std::to_string(c.i);
    case StoredCell::Kind::Real: std::snprintf(b, sizeof b, "%.17g", c.f); return std::string("the number ") + b;
    case StoredCell::Kind::Text: return "the text \"" + Excerpt(c.bytes) + "\"";
    case StoredCell::Kind::Blob: return "binary data of " + std::to_string(c.bytes.size()) + " bytes";
  }
  return "?";
}

bool KnownType(long long t) { return t == kStoredInt || t == kStoredFloat || t == kStoredString; }

// The result has ok false and keep true, so the caller gets no value and knows the original is
// worth a copy.
StoredReading Refuse(const StoredCell& c, const char* as, const std::string& why = "") {
  StoredReading r;
  r.finding = Shown(c) + " cannot be read as " + as + (why.empty() ? "" : " (" + why + ")");
  r.keep = true;
  return r;
}

}  // namespace

// An unknown code falls back to the cell's kind; null and binary cells then ask for a string,
// which ReadStored refuses.
StoredWant NaturalKind(long long type, const StoredCell& c) {
  if (type == kStoredInt) return StoredWant::Int;
  if (type == kStoredFloat) return StoredWant::Float;
  if (type == kStoredString) return StoredWant::String;
  switch (c.kind) {
    case StoredCell::Kind::Integer: return StoredWant::Int;
    case StoredCell::Kind::Real: return StoredWant::Float;
    default: return StoredWant::String;
  }
}

StoredReading ReadStored(long long type, const StoredCell& c, StoredWant want) {
  using K = StoredCell::Kind;
  StoredReading r;
  const bool known = KnownType(type);
  switch (want) {
    case StoredWant::Int: {
      long long v = 0;
      if (c.kind == K::Integer) {
        v = c.i;
      } else if (c.kind == K::Real) {
        if (!std::isfinite(c.f) || std::floor(c.f) != c.f) return Refuse(c, "a whole number");
        // The range is tested on the double, because casting one that does not fit a long long is
        // undefined.
        if (c.f < INT_MIN || c.f > INT_MAX) return Refuse(c, "a whole number", "outside 32 bits");
        v = static_cast<long long>(c.f);
      } else if (c.kind == K::Text) {
        if (!ParseStrictInteger(c.bytes, &v)) return Refuse(c, "a whole number");
      } else {
        return Refuse(c, "a whole number");
      }
      // Catches integer and text cells: 3000000000 fits 64 bits but is refused here.
      if (v < INT_MIN || v > INT_MAX) return Refuse(c, "a whole number", "outside 32 bits");
      r.ok = true;
      r.i = v;
      // Text "12" under the int code gives 12 with a finding, and keep stays false because nothing
      // was lost.
      if (type != kStoredInt || c.kind != K::Integer) r.finding = Shown(c) + " read as " + std::to_string(v);
      break;
    }
    case StoredWant::Float: {
      double v = 0;
      if (c.kind == K::Real) v = c.f;
      else if (c.kind == K::Integer) v = static_cast<double>(c.i);
      else if (c.kind == K::Null && type == kStoredFloat) v = std::nan("");  // how a NaN is stored
      else if (c.kind == K::Text) {
        if (!ParseStrictNumber(c.bytes, &v)) return Refuse(c, "a number");
      } else {
        return Refuse(c, "a number");
      }
      r.ok = true;
      r.f = v;
      if (type != kStoredFloat || (c.kind != K::Real && c.kind != K::Null)) {
        char b[40];
        std::snprintf(b, sizeof b, "%.9g", v);
        r.finding = Shown(c) + " read as " + b;
      }
      break;
    }
    case StoredWant::String: {
      if (c.kind == K::Text) r.s = c.bytes;
      else if (c.kind == K::Integer) r.s = std::to_string(c.i);
      else return Refuse(c, "a text");
      r.ok = true;
      if (type != kStoredString || c.kind != K::Text) r.finding = Shown(c) + " read as \"" + Excerpt(r.s) + "\"";
      break;
    }
  }
  // Only successful readings get here. Code 7 holding the integer 5 reads as 5, but keep is set.
  if (!known) {
    // A later game may mean something by this code: keep the original.
    r.finding = "unknown type code " + std::to_string(type) + "; " +
                (r.finding.empty() ? Shown(c) + " read as it is" : r.finding);
    r.keep = true;
  }
  return r;
}

}  // namespace ts
