// How a stored row becomes a value the game reads. A row may hold what this
// code never writes (a hand-edited file, an older or newer game, a damaged
// value): it is converted when the meaning is plain, and otherwise reported
// so the store can keep a copy before anything overwrites it.
#pragma once

#include <string>

namespace ts {

/// One stored cell as SQLite holds it.
struct StoredCell {
  enum class Kind { Null, Integer, Real, Text, Blob } kind = Kind::Null;
  long long i = 0;
  double f = 0;
  std::string bytes;  // Text and Blob
};

/// The type column's codes (what the setters write).
constexpr long long kStoredInt = 0, kStoredFloat = 1, kStoredString = 2;

/// What a getter wants from a row.
enum class StoredWant { Int, Float, String };

struct StoredReading {
  bool ok = false;  // a value of the wanted kind came out
  long long i = 0;  // Int: always within 32 bits
  double f = 0;     // Float
  std::string s;    // String
  /// Empty when the row is exactly what the setter of that kind writes;
  /// otherwise what was found ("the text \"12\" read as 12", "an integer outside 32 bits").
  std::string finding;
  /// The row holds something no reading keeps whole: copy the store aside before overwriting it.
  bool keep = false;
};

/// Reads `cell` (stored with type code `type`) as `want`.
StoredReading ReadStored(long long type, const StoredCell& cell, StoredWant want);

/// The kind a row reads as by itself (for printing): its type code when known, else its cell's kind.
StoredWant NaturalKind(long long type, const StoredCell& cell);

/// Strict decimal integer ("-12", no spaces, no sign-only, no leading '+'); false when out of 64 bits.
bool ParseStrictInteger(const std::string& text, long long* out);
/// Strict finite decimal number (what "%.17g" and JSON write).
bool ParseStrictNumber(const std::string& text, double* out);

}  // namespace ts
