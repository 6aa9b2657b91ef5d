// The device's local clock: the date and time of day in the device's own
// zone, one fixed text form for it and a strict parser. Windowed runs read
// the system clock; headless runs and tests install a manual clock that a
// script sets and moves on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ts {

/// A local calendar date and time of day, to whole seconds.
struct LocalDateTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;

  /// Seconds from 1970-01-01 00:00:00 of the same local calendar; every day
  /// counts 86400 s, so two readings differ by what the wall clock shows.
  int64_t CivilSeconds() const;
  static LocalDateTime FromCivilSeconds(int64_t s);
  bool operator==(const LocalDateTime&) const = default;
};

/// "YYYY-MM-DD HH:MM:SS", the same whatever the device's language.
std::string FormatLocalDateTime(const LocalDateTime& t);
/// Reads exactly the form written by FormatLocalDateTime (a real date, hours
/// 0..23, minutes and seconds 0..59); false and `out` untouched otherwise.
bool ParseLocalDateTime(std::string_view text, LocalDateTime& out);

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDateTime Now() = 0;
};

/// The operating system's local time.
class SystemClock : public Clock {
 public:
  LocalDateTime Now() override;
};

/// Stands still until it is set or moved on.
class ManualClock : public Clock {
 public:
  explicit ManualClock(LocalDateTime start = {}) : now_(start) {}
  LocalDateTime Now() override { return now_; }
  void Set(const LocalDateTime& t) { now_ = t; }
  /// Moves on (or back, for a negative count) by whole seconds.
  void Advance(int64_t seconds) { now_ = LocalDateTime::FromCivilSeconds(now_.CivilSeconds() + seconds); }

 private:
  LocalDateTime now_;
};

namespace Clocks {
Clock& Get();
/// Installs a clock (null puts the system clock back).
void Install(std::unique_ptr<Clock> clock);
/// The installed clock when it is a manual one, else null.
ManualClock* Manual();
inline LocalDateTime Now() { return Get().Now(); }
}  // namespace Clocks

}  // namespace ts
