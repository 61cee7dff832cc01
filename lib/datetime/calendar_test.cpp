/*
 * Checks the calendar functions against the standard library's civil calendar and against
 * hand-worked dates. One test sweeps every day from 1904-01-01 to 2040-02-06. For each day it also
 * sends a moving time of day through the platform's SecondsToDate and DateToSeconds and back. The
 * remaining tests cover carrying in ValidateDateTime, clamping in TruncateDateTime, the 12- and
 * 24-hour clocks, distances to weekdays, and comparisons, including the unsigned compare at the
 * last clock count.
 */
#include "lib/datetime/calendar.h"

#include <chrono>
#include <cstdint>

#include <gtest/gtest.h>

#include "platform/core/clock.h"

namespace {

namespace chrono = std::chrono;

// Fields follow the record's order, and any left out are 0. IsDateTimeEqual ignores dayOfWeek, so
// its 0 default matters only where a test reads that field on its own.
DateTimeRecord Record(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                      int dayOfWeek = 0) {
  return DateTimeRecord{static_cast<SInt16>(year),   static_cast<SInt16>(month),  static_cast<SInt16>(day),
                        static_cast<SInt16>(hour),   static_cast<SInt16>(minute), static_cast<SInt16>(second),
                        static_cast<SInt16>(dayOfWeek)};
}

// Every day the clock count can hold, against the standard library's calendar.
TEST(Calendar, EveryDayOfTheClockRangeAgreesWithStdChrono) {
  // Clock count 0 falls on the first day.
  const chrono::sys_days first = chrono::year{1904} / 1 / 1;
  // 2^32 - 1 seconds is 49710 whole days plus 23295 seconds, so the last count falls at 06:28:15
  // on this day.
  const chrono::sys_days last = chrono::year{2040} / 2 / 6;
  for (chrono::sys_days day = first; day <= last; day += chrono::days{1}) {
    const chrono::year_month_day ymd{day};
    const int year = static_cast<int>(ymd.year());
    const int month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    const int dayOfMonth = static_cast<int>(static_cast<unsigned>(ymd.day()));
    // Days since 1 January of the same year, plus 1, so 1 January is day 1.
    const int dayOfYear = static_cast<int>((day - chrono::sys_days{ymd.year() / 1 / 1}).count()) + 1;
    // c_encoding gives 0 for Sunday through 6 for Saturday; adding 1 gives the header's 1 = Sunday
    // through 7 = Saturday.
    const int weekday = static_cast<int>(chrono::weekday{day}.c_encoding()) + 1;
    // The day of the month's last date, found by chrono::last, is the month's length.
    const int lastDay = static_cast<int>(static_cast<unsigned>((ymd.year() / ymd.month() / chrono::last).day()));
    // Whole days since 1904-01-01, which is the clock count divided by 86400.
    const std::int64_t dayIndex = (day - first).count();
    ASSERT_EQ(CalcDayOfWeek(year, month, dayOfMonth), weekday) << year << '-' << month << '-' << dayOfMonth;
    ASSERT_EQ(CalcDayOfYear(year, month, dayOfMonth), dayOfYear) << year << '-' << month << '-' << dayOfMonth;
    ASSERT_EQ(CalcDaysInMonth(year, month), lastDay) << year << '-' << month;
    ASSERT_EQ(IsLeapYear(year), ymd.year().is_leap()) << year;

    // A time of day that moves through the day, within the last count on the last day.
    const std::int64_t secondOfDay = day == last ? dayIndex % 23296 : dayIndex * 7919 % 86400;
    // On day 1 the time is 7919 seconds, which is 02:11:59. On the last day (index 49710) it is
    // 49710 % 23296 = 3118 seconds. That keeps the count at or below 2^32 - 1, so the cast to 32
    // bits never wraps.
    const UInt32 count = static_cast<UInt32>(dayIndex * 86400 + secondOfDay);
    DateTimeRecord record;
    SecondsToDate(count, &record);
    const DateTimeRecord expected = Record(year, month, dayOfMonth, static_cast<int>(secondOfDay / 3600),
                                           static_cast<int>(secondOfDay / 60 % 60),
                                           static_cast<int>(secondOfDay % 60), weekday);
    // IsDateTimeEqual skips dayOfWeek, so the next assertion checks the weekday that SecondsToDate
    // set.
    ASSERT_TRUE(IsDateTimeEqual(&record, &expected)) << count;
    ASSERT_EQ(record.dayOfWeek, weekday) << count;
    UInt32 back = 0;
    // Converting the expected fields back must give the same count, so the conversion is checked
    // in both directions.
    DateToSeconds(&expected, &back);
    ASSERT_EQ(back, count);
  }
}

// 1900 and 2100 are century years not divisible by 400, so they are common years; 2000 is
// divisible by 400 and is a leap year. March 1 is 31 + 28 + 1 = 60 in a common year and one more
// in a leap year.
TEST(Calendar, LeapYearsMonthLengthsAndDaysOfYear) {
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_TRUE(IsLeapYear(2004));
  EXPECT_FALSE(IsLeapYear(2100));
  EXPECT_EQ(CalcDaysInMonth(2000, 2), 29);
  EXPECT_EQ(CalcDaysInMonth(1900, 2), 28);
  // Any month outside 1 to 12 gives 0, down to -32768, the lowest SInt16.
  for (SInt16 month : {0, 13, -1, -32768}) EXPECT_EQ(CalcDaysInMonth(2004, month), 0) << month;
  EXPECT_EQ(kDaysInAMonth[0], 0);
  EXPECT_EQ(kDaysInAMonth[12], 31);
  EXPECT_EQ(CalcDayOfYear(2004, 12, 31), 366);
  EXPECT_EQ(CalcDayOfYear(2003, 3, 1), 60);
  EXPECT_EQ(CalcDayOfYear(2004, 3, 1), 61);
}

// 31 April carries to 1 May, month 13 to January of the next year, and day 0 to the last day of
// the month before.
TEST(Calendar, DayOfWeekCarriesFieldsAndHoldsOutsideTheClockRange) {
  EXPECT_EQ(CalcDayOfWeek(1904, 1, 1), 6);  // Friday
  EXPECT_EQ(CalcDayOfWeek(2000, 1, 1), 7);  // Saturday
  EXPECT_EQ(CalcDayOfWeek(2004, 4, 31), CalcDayOfWeek(2004, 5, 1));
  EXPECT_EQ(CalcDayOfWeek(2004, 13, 1), CalcDayOfWeek(2005, 1, 1));
  EXPECT_EQ(CalcDayOfWeek(2004, 1, 0), CalcDayOfWeek(2003, 12, 31));
  // Years a 32-bit count cannot reach still get their own weekday.
  EXPECT_EQ(CalcDayOfWeek(1900, 1, 1), 2);  // Monday
  EXPECT_EQ(CalcDayOfWeek(2050, 1, 1), 7);  // Saturday
  EXPECT_EQ(CalcDayOfWeek(1, 1, 1), 2);     // Monday, proleptic
}

// From Saturday (7) to Sunday (1) wraps past the end of the week and gives 1.
TEST(Calendar, DaysTillWeekdays) {
  EXPECT_EQ(CalcDaysTillDayOfTheWeek(7, 1), 1);
  EXPECT_EQ(CalcDaysTillDayOfTheWeek(3, 3), 0);
  EXPECT_EQ(CalcDaysTillDayOfTheWeek(1, 7), 6);

  // Index i of a set stands for weekday i + 1, so index 1 is Monday (2). From Thursday (5) that is
  // (2 - 5 + 7) % 7 = 4 days.
  const UInt8 mondayOnly[7] = {0, 1, 0, 0, 0, 0, 0};
  const UInt8 none[7] = {};
  const UInt8 tuesdayAndFriday[7] = {0, 0, 1, 0, 0, 1, 0};
  EXPECT_EQ(CalcDaysTillNearestDayOfTheWeek(5, mondayOnly), 4);
  EXPECT_EQ(CalcDaysTillNearestDayOfTheWeek(5, none), -1);
  // Tuesday (3) and Friday (6) are wanted; from Thursday, Friday is 1 day away, and from Tuesday,
  // today itself gives 0.
  EXPECT_EQ(CalcDaysTillNearestDayOfTheWeek(5, tuesdayAndFriday), 1);
  EXPECT_EQ(CalcDaysTillNearestDayOfTheWeek(3, tuesdayAndFriday), 0);
  EXPECT_EQ(CalcDaysTillNearestDayOfTheWeek(5, nullptr), -1);
}

TEST(Calendar, DaysTillWeekdaysWithTimeOfDay) {
  const UInt8 mondayAndWednesday[7] = {0, 1, 0, 1, 0, 0, 0};
  const UInt8 mondayOnly[7] = {0, 1, 0, 0, 0, 0, 0};
  // 2004-01-05 is a Monday (weekday 2).
  const DateTimeRecord mondayTen = Record(2004, 1, 5, 10, 0, 0, 2);
  // The time-of-day records set only the hour, because only hour, minute and second are compared.
  const DateTimeRecord nine = Record(0, 0, 0, 9);
  const DateTimeRecord eleven = Record(0, 0, 0, 11);
  const DateTimeRecord tenExactly = Record(0, 0, 0, 10);
  // Monday's 10:00 is not earlier than 9:00, so today is skipped and Wednesday (4) is 2 days on.
  // Against 11:00, today counts and gives 0.
  EXPECT_EQ(CalcDaysTillNearestDayOfTheWeekWithTime(&mondayTen, &nine, mondayAndWednesday), 2);
  EXPECT_EQ(CalcDaysTillNearestDayOfTheWeekWithTime(&mondayTen, &eleven, mondayAndWednesday), 0);
  // Today only, its time gone (or just reached): nothing qualifies, not next week.
  EXPECT_EQ(CalcDaysTillNearestDayOfTheWeekWithTime(&mondayTen, &nine, mondayOnly), -1);
  EXPECT_EQ(CalcDaysTillNearestDayOfTheWeekWithTime(&mondayTen, &tenExactly, mondayOnly), -1);
}

// Each input has dayOfWeek 0, and ValidateDateTime must fill it in. Second 60 carries through
// minute, hour, day, month and year to 2004-01-01, a Thursday (5). Month 0 borrows a year, giving
// December 2003. Minute -1 borrows back across 1 March into the leap day.
TEST(Calendar, ValidateCarriesAndSetsTheWeekday) {
  struct Case {
    DateTimeRecord in, out;
  } const cases[] = {
      {Record(2004, 4, 31), Record(2004, 5, 1, 0, 0, 0, 7)},
      {Record(2004, 2, 28, 24), Record(2004, 2, 29, 0, 0, 0, 1)},
      {Record(2003, 12, 31, 23, 59, 60), Record(2004, 1, 1, 0, 0, 0, 5)},
      {Record(2004, 0, 1), Record(2003, 12, 1, 0, 0, 0, 2)},
      {Record(2004, 3, 1, 0, -1), Record(2004, 2, 29, 23, 59, 0, 1)},
  };
  for (const Case &c : cases) {
    DateTimeRecord record = c.in;
    ValidateDateTime(&record);
    EXPECT_TRUE(IsDateTimeEqual(&record, &c.out)) << record.year << '-' << record.month << '-' << record.day << ' '
                                                   << record.hour << ':' << record.minute;
    EXPECT_EQ(record.dayOfWeek, c.out.dayOfWeek);
  }
}

TEST(Calendar, TruncateClampsEveryFieldButTheWeekday) {
  // Every field is out of range. The day 30 is clamped to the length of February in the clamped
  // year 2019, so 28.
  DateTimeRecord record = Record(2030, 2, 30, 25, 61, -5, 9);
  TruncateDateTime(&record);
  const DateTimeRecord expected = Record(2019, 2, 28, 23, 59, 0);
  EXPECT_TRUE(IsDateTimeEqual(&record, &expected));
  EXPECT_EQ(record.dayOfWeek, 9);
  // Below range, each field goes to its lower bound, while the second (99) goes to its upper
  // bound, 59.
  record = Record(1800, -3, 0, -1, -1, 99);
  TruncateDateTime(&record);
  const DateTimeRecord low = Record(1920, 1, 1, 0, 0, 59);
  EXPECT_TRUE(IsDateTimeEqual(&record, &low));
  record = Record(2016, 2, 31);  // a leap year keeps 29 February
  TruncateDateTime(&record);
  EXPECT_EQ(record.day, 29);
}

// Midnight (0) becomes 12 AM and noon becomes 12 PM. Each result is converted back to check the
// round trip.
TEST(Calendar, TwelveAndTwentyFourHourClocks) {
  struct To12 {
    SInt16 hour, twelve;
    Boolean pm;
  } const to12[] = {{0, 12, 0}, {1, 1, 0}, {11, 11, 0}, {12, 12, 1}, {13, 1, 1}, {23, 11, 1}};
  for (const To12 &c : to12) {
    SInt16 hour = c.hour;
    // 7 is neither 0 nor 1, so a stored flag always shows up.
    Boolean pm = 7;
    Convert24HourTimeTo12Hour(&hour, &pm);
    EXPECT_EQ(hour, c.twelve) << c.hour;
    EXPECT_EQ(pm, c.pm) << c.hour;
    Convert12HourTimeTo24Hour(&hour, pm);
    EXPECT_EQ(hour, c.hour);
  }
  for (SInt16 bad : {24, -1, 1000}) {
    SInt16 hour = bad;
    Boolean pm = 7;
    Convert24HourTimeTo12Hour(&hour, &pm);
    EXPECT_EQ(hour, -1);
    EXPECT_EQ(pm, 7);  // not stored
  }
  SInt16 hour = 5;
  // A null isPM still converts the hour; 5 stays 5.
  Convert24HourTimeTo12Hour(&hour, nullptr);
  EXPECT_EQ(hour, 5);
  // 0 and 13 are outside the 12-hour range 1 to 12.
  for (SInt16 bad : {0, 13, -1}) {
    hour = bad;
    Convert12HourTimeTo24Hour(&hour, 1);
    EXPECT_EQ(hour, -1);
  }
}

TEST(Calendar, ComparingRecords) {
  const DateTimeRecord a = Record(2004, 3, 7, 15, 5, 9, 1);
  const DateTimeRecord sameButWeekday = Record(2004, 3, 7, 15, 5, 9, 4);
  const DateTimeRecord later = Record(2004, 3, 7, 15, 5, 10);
  // Hour 39 on 6 March is 15:00 on 7 March. The field-by-field compare sees a different record,
  // while Before, After and Delta go through clock counts and see the same instant.
  const DateTimeRecord carried = Record(2004, 3, 6, 39, 5, 9);  // the same instant, other fields
  EXPECT_TRUE(IsDateTimeEqual(&a, &sameButWeekday));
  EXPECT_FALSE(IsDateTimeEqual(&a, &carried));
  EXPECT_TRUE(IsDateTimeBefore(&a, &later));
  EXPECT_FALSE(IsDateTimeBefore(&later, &a));
  EXPECT_TRUE(IsDateTimeAfter(&later, &a));
  EXPECT_FALSE(IsDateTimeBefore(&a, &carried));
  EXPECT_FALSE(IsDateTimeAfter(&a, &carried));
  EXPECT_EQ(DeltaDateTime(&later, &a), 1);
  EXPECT_EQ(DeltaDateTime(&a, &later), -1);
  EXPECT_EQ(DeltaDateTime(&a, &carried), 0);
  // 1904-01-01 00:00:00 is count 0 and 2040-02-06 06:28:15 is count 4294967295, the two ends of
  // the unsigned range.
  const DateTimeRecord first = Record(1904, 1, 1);
  const DateTimeRecord lastCount = Record(2040, 2, 6, 6, 28, 15);
  EXPECT_EQ(DeltaDateTime(&lastCount, &first), -1);  // 2^32 - 1 seconds, as signed 32 bits
  EXPECT_TRUE(IsDateTimeBefore(&first, &lastCount));  // counts compare unsigned
}

}  // namespace
