// The store's value reader: whatever a row holds (any type code, any SQLite
// cell), every getter either gives a value of its kind or reports the row,
// and a row exactly as its setter writes it reads back without a finding.
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/engine/Log.h"
#include "platform/store/StoredValue.h"

namespace {
// Input: [type code: 8 bytes][cell kind: 1 byte][payload...].
bool Decode(const uint8_t* d, size_t n, long long* type, ts::StoredCell* c) {
  if (n < 9) return false;
  std::memcpy(type, d, 8);
  // Small codes are the interesting ones; keep them common.
  if (d[7] == 0) *type &= 0xff;
  c->kind = static_cast<ts::StoredCell::Kind>(d[8] % 5);
  const uint8_t* p = d + 9;
  size_t rest = n - 9;
  switch (c->kind) {
    case ts::StoredCell::Kind::Integer:
      if (rest >= 8) std::memcpy(&c->i, p, 8);
      else c->i = rest ? static_cast<int8_t>(p[0]) : 0;
      break;
    case ts::StoredCell::Kind::Real:
      if (rest >= 8) std::memcpy(&c->f, p, 8);
      else c->f = rest ? p[0] / 4.0 : 0;
      break;
    case ts::StoredCell::Kind::Text:
    case ts::StoredCell::Kind::Blob: c->bytes.assign(reinterpret_cast<const char*>(p), rest); break;
    case ts::StoredCell::Kind::Null: break;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  long long type = 0;
  ts::StoredCell cell;
  if (!Decode(data, size, &type, &cell)) return 0;
  using W = ts::StoredWant;
  for (W want : {W::Int, W::Float, W::String}) {
    ts::StoredReading r = ts::ReadStored(type, cell, want);
    if (!r.ok && r.finding.empty()) __builtin_trap();  // a refusal always says what it found
    if (r.ok && want == W::Int && (r.i < INT_MIN || r.i > INT_MAX)) __builtin_trap();
    if (r.finding.size() > 1000) __builtin_trap();  // findings quote short excerpts only
    for (unsigned char ch : r.finding)
      if (ch < 0x20 || ch == 0x7f) __builtin_trap();
  }
  // What the setters write reads back as it was, with nothing to report.
  if (type == ts::kStoredInt && cell.kind == ts::StoredCell::Kind::Integer && cell.i >= INT_MIN && cell.i <= INT_MAX) {
    ts::StoredReading r = ts::ReadStored(type, cell, W::Int);
    if (!r.ok || r.i != cell.i || !r.finding.empty()) __builtin_trap();
  }
  if (type == ts::kStoredString && cell.kind == ts::StoredCell::Kind::Text) {
    ts::StoredReading r = ts::ReadStored(type, cell, W::String);
    if (!r.ok || r.s != cell.bytes || !r.finding.empty()) __builtin_trap();
  }
  if (type == ts::kStoredFloat && cell.kind == ts::StoredCell::Kind::Real) {
    ts::StoredReading r = ts::ReadStored(type, cell, W::Float);
    if (!r.ok || std::memcmp(&r.f, &cell.f, sizeof r.f) != 0 || !r.finding.empty()) __builtin_trap();
  }
  std::string e = ts::Excerpt(cell.bytes, 30);
  for (unsigned char ch : e)
    if (ch < 0x20 || ch == 0x7f) __builtin_trap();
  return 0;
}
