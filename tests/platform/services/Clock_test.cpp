#include <gtest/gtest.h>

#include "platform/services/Clock.h"

namespace ts {
namespace {

TEST(LocalDateTimeText, ParsesOnlyTheGamesOwnForm) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"2027-01-05 09:00:00", true},   {"2028-02-29 23:59:59", true},  // leap day
      {"2000-02-29 00:00:00", true},                                   // leap century
      {"1900-02-29 00:00:00", false},                                  // not a leap year
      {"2027-02-29 12:00:00", false},  {"2027-04-31 12:00:00", false},
      {"2027-13-01 12:00:00", false},  {"2027-00-10 12:00:00", false},
      {"2027-01-00 12:00:00", false},  {"2027-01-05 24:00:00", false},
      {"2027-01-05 09:60:00", false},  {"2027-01-05 09:00:60", false},
      {"2027-01-05T09:00:00", false},  {"2027-01-05 09:00:00 ", false},
      {" 2027-01-05 09:00:00", false}, {"2027-01-05 09:00", false},
      {"1/5/2027 9:00:00 AM", false},  // a culture's own form
      {"05.01.2027 09:00:00", false},  {"2027-01-05 0a:00:00", false},
      {"-027-01-05 09:00:00", false},  {"", false},
  };
  for (const Case& c : cases) {
    LocalDateTime t{1999, 9, 9, 9, 9, 9};
    EXPECT_EQ(ParseLocalDateTime(c.text, t), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_EQ(t, (LocalDateTime{1999, 9, 9, 9, 9, 9})) << "a refused text must leave the value alone: " << c.text;
    }
  }
}

TEST(LocalDateTimeText, ReadsBackExactlyWhatWasWritten) {
  for (LocalDateTime t :
       {LocalDateTime{2027, 1, 5, 9, 0, 0}, LocalDateTime{1970, 1, 1, 0, 0, 0}, LocalDateTime{2028, 2, 29, 23, 59, 59},
        LocalDateTime{9999, 12, 31, 23, 59, 59}, LocalDateTime{1969, 12, 31, 23, 59, 59}}) {
    std::string text = FormatLocalDateTime(t);
    LocalDateTime back;
    ASSERT_TRUE(ParseLocalDateTime(text, back)) << text;
    EXPECT_EQ(back, t) << text;
  }
  EXPECT_EQ(FormatLocalDateTime({2027, 1, 5, 9, 3, 7}), "2027-01-05 09:03:07");
}

TEST(LocalDateTimeArithmetic, DaysAndSecondsAcrossMonthsYearsAndLeapDays) {
  auto seconds = [](LocalDateTime t) { return t.CivilSeconds(); };
  const int64_t a = seconds({2027, 1, 5, 9, 0, 0});
  EXPECT_EQ(seconds({2027, 1, 6, 9, 0, 0}) - a, 86400);
  EXPECT_EQ(seconds({2027, 1, 6, 8, 59, 0}) - a, 86340);
  EXPECT_EQ(seconds({2028, 3, 1, 0, 0, 0}) - seconds({2028, 2, 28, 0, 0, 0}), 2 * 86400);
  EXPECT_EQ(seconds({2027, 3, 1, 0, 0, 0}) - seconds({2027, 2, 28, 0, 0, 0}), 86400);
  EXPECT_EQ(seconds({1970, 1, 1, 0, 0, 0}), 0);
  for (int64_t s : {int64_t{0}, int64_t{-1}, int64_t{-86400}, int64_t{-86401}, int64_t{951782400}, int64_t{1830297600},
                    int64_t{253402300799}})
    EXPECT_EQ(LocalDateTime::FromCivilSeconds(s).CivilSeconds(), s) << s;
  EXPECT_EQ(LocalDateTime::FromCivilSeconds(-1), (LocalDateTime{1969, 12, 31, 23, 59, 59}));
}

TEST(ManualClockTest, StandsStillAndMovesByWholeSeconds) {
  ManualClock c({2027, 12, 31, 23, 59, 0});
  EXPECT_EQ(c.Now(), c.Now());
  c.Advance(60);
  EXPECT_EQ(c.Now(), (LocalDateTime{2028, 1, 1, 0, 0, 0}));
  c.Advance(-86400 * 365);
  EXPECT_EQ(c.Now(), (LocalDateTime{2027, 1, 1, 0, 0, 0}));
  c.Set({2028, 2, 28, 12, 0, 0});
  c.Advance(86400);
  EXPECT_EQ(c.Now(), (LocalDateTime{2028, 2, 29, 12, 0, 0}));
}

TEST(Clocks, InstallAndPutTheSystemClockBack) {
  Clocks::Install(std::make_unique<ManualClock>(LocalDateTime{2030, 6, 1, 12, 0, 0}));
  ASSERT_NE(Clocks::Manual(), nullptr);
  EXPECT_EQ(Clocks::Now(), (LocalDateTime{2030, 6, 1, 12, 0, 0}));
  Clocks::Install(nullptr);
  EXPECT_EQ(Clocks::Manual(), nullptr);
  LocalDateTime now = Clocks::Now(), back;
  EXPECT_TRUE(ParseLocalDateTime(FormatLocalDateTime(now), back));  // the system clock gives a real date
  EXPECT_GE(now.year, 2024);
}

}  // namespace
}  // namespace ts
