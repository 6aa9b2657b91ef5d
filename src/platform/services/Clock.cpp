/*
 * Turns a calendar date with a time of day into a count of seconds and back, writes and reads its
 * text form, and holds the process's one clock. Moving a manual clock goes through the count: the
 * date is flattened by CivilSeconds, the offset added, and FromCivilSeconds rebuilds it, so month
 * and year ends carry by themselves. Get, Install and Manual share one slot, and a reference from
 * Get lasts only until the next Install.
 */
#include "platform/services/Clock.h"

#include <cstdio>
#include <ctime>

namespace ts {

namespace {
// Days from 1970-01-01 in the proleptic Gregorian calendar (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years run from March here, so a leap day falls at the end; January and February count to the
  // year before. 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097
  // + 135080 - 719468 = 0.
  y -= m <= 2;
  // Division truncates toward zero; taking off 399 first makes it round down, so year -1 lands in
  // era -1.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The corrections take out leap days, so the last day of a cycle stays in its year: doe 146096
  // gives 145999 / 365 = 399, not 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp 0 is March; 10 and 11 are January and February, which the next line moves into the
  // following year, so m must be set first.
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

// `n` digits at `p`; false on anything else.
bool Digits(std::string_view s, size_t p, size_t n, int& out) {
  if (p + n > s.size()) return false;
  int v = 0;
  for (size_t i = p; i < p + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}
}  // namespace

int64_t LocalDateTime::CivilSeconds() const {
  return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::FromCivilSeconds(int64_t s) {
  // Rounds down before 1970 too, keeping rest in 0..86399: -1 gives day -1 and rest 86399, which
  // is 1969-12-31 23:59:59.
  int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
  int64_t rest = s - days * 86400;
  LocalDateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

std::string FormatLocalDateTime(const LocalDateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return buf;
}

bool ParseLocalDateTime(std::string_view s, LocalDateTime& out) {
  // "YYYY-MM-DD HH:MM:SS": nineteen characters, nothing before or after.
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':') return false;
  LocalDateTime t;
  if (!Digits(s, 0, 4, t.year) || !Digits(s, 5, 2, t.month) || !Digits(s, 8, 2, t.day) || !Digits(s, 11, 2, t.hour) ||
      !Digits(s, 14, 2, t.minute) || !Digits(s, 17, 2, t.second))
    return false;
  // The month is tested first because DaysInMonth indexes its table with m - 1.
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month)) return false;
  if (t.hour > 23 || t.minute > 59 || t.second > 59) return false;
  out = t;
  return true;
}

LocalDateTime SystemClock::Now() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  LocalDateTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second reads as the one before
  return t;
}

namespace Clocks {
namespace {
std::unique_ptr<Clock>& Slot() {
  static std::unique_ptr<Clock> c = std::make_unique<SystemClock>();
  return c;
}
}  // namespace
Clock& Get() { return *Slot(); }
void Install(std::unique_ptr<Clock> clock) { Slot() = clock ? std::move(clock) : std::make_unique<SystemClock>(); }
ManualClock* Manual() { return dynamic_cast<ManualClock*>(Slot().get()); }
}  // namespace Clocks

}  // namespace ts
