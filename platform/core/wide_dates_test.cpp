/*
 * Checks LongSecondsToDate against std::chrono's calendar from year -2000 to 6000, then pins the
 * week numbering and the clamping at both ends.
 */
#include "platform/core/wide_dates.h"

#include <chrono>

#include <gtest/gtest.h>

namespace {

namespace chrono = std::chrono;

// 24107 days from 1904-01-01 to 1970-01-01, times 86400.
constexpr LongDateTime kSecondsFrom1904To1970 = 2082844800;

// Across a wide span of years, before 1904 included, against std::chrono.
TEST(WideDates, LongSecondsToDateAgreesWithStdChrono) {
  // Steps of 7 years and 5 months sample leap and common years, and months 1, 6 and 11, without
  // running every day.
  for (int year = -2000; year <= 6000; year += 7) {
    for (unsigned month = 1; month <= 12; month += 5) {
      const chrono::sys_days day = chrono::year{year} / month / 28;
      // 45296 seconds is 12:34:56 (43200 + 2040 + 56), which also makes pm 1.
      const LongDateTime seconds = LongDateTime{day.time_since_epoch().count()} * 86400 + kSecondsFrom1904To1970 + 45296;
      LongDateRec date{};
      LongSecondsToDate(&seconds, &date);
      ASSERT_EQ(date.year, year);
      ASSERT_EQ(date.month, static_cast<SInt16>(month));
      ASSERT_EQ(date.day, 28);
      ASSERT_EQ(date.hour, 12);
      ASSERT_EQ(date.minute, 34);
      ASSERT_EQ(date.second, 56);
      ASSERT_EQ(date.pm, 1);
      ASSERT_EQ(date.era, year >= 1 ? 1 : 0);
      // c_encoding counts Sunday as 0; the record counts it as 1.
      ASSERT_EQ(date.dayOfWeek, static_cast<SInt16>(chrono::weekday{day}.c_encoding() + 1));
      ASSERT_EQ(date.dayOfYear, (day - chrono::sys_days{chrono::year{year} / 1 / 1}).count() + 1);
    }
  }
}

TEST(WideDates, WeeksStartOnSundayWithWeekOneHoldingTheFirstOfJanuary) {
  // 2005-01-01 was a Saturday: the 2nd (Sunday) begins week 2.
  const LongDateTime jan1 = 36891LL * 86400;
  LongDateRec date{};
  LongSecondsToDate(&jan1, &date);
  EXPECT_EQ(date.dayOfWeek, 7);
  EXPECT_EQ(date.weekOfYear, 1);
  const LongDateTime jan2 = jan1 + 86400;
  LongSecondsToDate(&jan2, &date);
  EXPECT_EQ(date.weekOfYear, 2);
  const LongDateTime dec31 = jan1 + 364 * 86400LL;
  LongSecondsToDate(&dec31, &date);
  EXPECT_EQ(date.dayOfYear, 365);
  // 2005 has 365 days; after a Saturday 1 January, day 365 gives (364+6)/7+1 = 53.
  EXPECT_EQ(date.weekOfYear, 53);
}

TEST(WideDates, SecondsBefore1904AndBeyondTheYearFieldAreClamped) {
  const LongDateTime minusOne = -1;
  LongDateRec date{};
  LongSecondsToDate(&minusOne, &date);
  EXPECT_EQ(date.year, 1903);
  EXPECT_EQ(date.month, 12);
  EXPECT_EQ(date.day, 31);
  EXPECT_EQ(date.hour, 23);
  EXPECT_EQ(date.second, 59);
  // The extremes land on the first and last days a 16-bit year can hold.
  for (const LongDateTime extreme : {INT64_MIN, INT64_MAX}) {
    LongSecondsToDate(&extreme, &date);
    EXPECT_EQ(date.year, extreme < 0 ? -32768 : 32767);
    EXPECT_EQ(date.month, extreme < 0 ? 1 : 12);
    EXPECT_EQ(date.day, extreme < 0 ? 1 : 31);
  }
}

}  // namespace
