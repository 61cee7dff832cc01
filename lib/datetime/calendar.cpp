/*
 * Calendar arithmetic over DateTimeRecord values: leap years, month lengths, day of year, weekday
 * numbers from 1 to 7 with a Friday as 6, days until a chosen weekday, 12/24-hour conversion and
 * ordering of records. Ordering, difference and ValidateDateTime go through the UInt32 clock count
 * from DateToSeconds. CalcDayOfWeek counts seconds in 64 bits instead. Every pointer-taking entry
 * point returns 0, -1 or nothing on null.
 */
#include "lib/datetime/calendar.h"

#include <algorithm>

#include "platform/core/clock.h"
#include "platform/core/clock_count.hpp"

// Index 0 is a placeholder, so a month number from 1 to 12 indexes the table directly; February
// holds 28, and CalcDaysInMonth adds the leap day.
extern "C" const SInt16 kDaysInAMonth[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

namespace {

UInt32 ClockCountOf(const DateTimeRecord &record) {
  UInt32 count = 0;
  DateToSeconds(&record, &count);
  return count;
}

SInt32 SecondsOfDay(const DateTimeRecord &record) {
  return SInt32{record.hour} * 3600 + SInt32{record.minute} * 60 + record.second;
}

}  // namespace

extern "C" Boolean IsLeapYear(SInt16 year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

extern "C" SInt16 CalcDaysInMonth(SInt16 year, SInt16 month) {
  if (month < 1 || month > 12) return 0;
  // The bool adds 1 only for February of a leap year, e.g. 2024-02 gives 28 + 1 = 29; a month
  // outside 1 to 12 has already returned 0.
  return static_cast<SInt16>(kDaysInAMonth[month] + (month == 2 && IsLeapYear(year)));
}

extern "C" SInt16 CalcDayOfYear(SInt16 year, SInt16 month, SInt16 day) {
  // Counts 31 days for every earlier month, then trims. For 2023-03-01: 1 + 93 - 31 = 63, minus
  // (12 + 23) / 10 = 3, gives 60; in a leap year the increment below makes it 61.
  SInt32 dayOfYear = day + 31 * month - 31;
  if (month > 2) {
    dayOfYear -= (4 * month + 23) / 10;
    // The leap test sees the year as unsigned 16 bits.
    const UInt16 unsignedYear = static_cast<UInt16>(year);
    if ((unsignedYear % 4 == 0 && unsignedYear % 100 != 0) || unsignedYear % 400 == 0) ++dayOfYear;
  }
  return static_cast<SInt16>(dayOfYear);
}

extern "C" SInt16 CalcDayOfWeek(SInt16 year, SInt16 month, SInt16 day) {
  // Counted in 64 bits rather than through a wrapping clock count, so that
  // dates outside 1904 to 2040 get their true weekday too.
  const DateTimeRecord record{year, month, day, 0, 0, 0, 0};
  const int64_t seconds = vigil::WideSecondsFromDate(record);
  // Floors rather than truncates toward zero, so that -1 second lands on day -1 and not day 0.
  const int64_t days = seconds / 86400 - (seconds % 86400 < 0);
  const int64_t weekday = (days + 5) % 7;  // 1904-01-01 was a Friday
  // Folds a negative remainder back into 0 to 6, then shifts to 1 to 7; day 0 gives (0 + 5) % 7 +
  // 1 = 6.
  return static_cast<SInt16>((weekday < 0 ? weekday + 7 : weekday) + 1);
}

extern "C" SInt16 CalcDaysTillDayOfTheWeek(SInt16 from, SInt16 to) {
  const SInt32 days = SInt32{to} - from;
  // Wraps forward within a week, e.g. from 6 to 2 is -4 + 7 = 3; the same weekday gives 0, never
  // 7.
  return static_cast<SInt16>(days < 0 ? days + 7 : days);
}

// weekdaySet[0] to [6] flag weekdays 1 to 7; returns the fewest days to any flagged one, or -1
// when none is flagged.
extern "C" SInt16 CalcDaysTillNearestDayOfTheWeek(SInt16 today, const UInt8 *weekdaySet) {
  if (weekdaySet == nullptr) return -1;
  SInt16 nearest = -1;
  for (SInt16 weekday = 1; weekday <= 7; ++weekday) {
    if (weekdaySet[weekday - 1] == 0) continue;
    const SInt16 days = CalcDaysTillDayOfTheWeek(today, weekday);
    if (nearest < 0 || days < nearest) nearest = days;
  }
  return nearest;
}

extern "C" SInt16 CalcDaysTillNearestDayOfTheWeekWithTime(const DateTimeRecord *now,
                                                          const DateTimeRecord *timeOfDay,
                                                          const UInt8 *weekdaySet) {
  if (now == nullptr || timeOfDay == nullptr || weekdaySet == nullptr) return -1;
  // Today counts only while its time of day is still ahead; at exactly the given time it no longer
  // counts.
  const bool todayStillCounts = SecondsOfDay(*now) < SecondsOfDay(*timeOfDay);
  SInt16 nearest = -1;
  for (SInt16 weekday = 1; weekday <= 7; ++weekday) {
    if (weekdaySet[weekday - 1] == 0) continue;
    // With today skipped, a set holding only today's weekday yields -1.
    if (weekday == now->dayOfWeek && !todayStillCounts) continue;
    const SInt16 days = CalcDaysTillDayOfTheWeek(now->dayOfWeek, weekday);
    if (nearest < 0 || days < nearest) nearest = days;
  }
  return nearest;
}

extern "C" void ValidateDateTime(DateTimeRecord *record) {
  if (record == nullptr) return;
  // Rewrites every field from what SecondsToDate makes of the record's clock count.
  SecondsToDate(ClockCountOf(*record), record);
}

extern "C" void TruncateDateTime(DateTimeRecord *record) {
  if (record == nullptr) return;
  record->year = std::clamp<SInt16>(record->year, 1920, 2019);
  record->month = std::clamp<SInt16>(record->month, 1, 12);
  // The day is clamped after the year and month, so its limit follows the clamped values:
  // 2025-02-30 becomes 2019-02-28.
  record->day = std::clamp<SInt16>(record->day, 1, CalcDaysInMonth(record->year, record->month));
  record->hour = std::clamp<SInt16>(record->hour, 0, 23);
  record->minute = std::clamp<SInt16>(record->minute, 0, 59);
  record->second = std::clamp<SInt16>(record->second, 0, 59);
}

extern "C" void Convert24HourTimeTo12Hour(SInt16 *hour, Boolean *isPM) {
  if (hour == nullptr) return;
  // The unsigned view sends negative hours above 23 too, so -1 is read as 65535 and rejected.
  if (static_cast<UInt16>(*hour) > 23) {
    *hour = -1;
    return;
  }
  if (isPM != nullptr) *isPM = *hour >= 12;
  // Midnight is 12 AM and 13 to 23 drop to 1 to 11 PM; 12 stays as 12 PM.
  if (*hour == 0) {
    *hour = 12;
  } else if (*hour > 12) {
    *hour = static_cast<SInt16>(*hour - 12);
  }
}

extern "C" void Convert12HourTimeTo24Hour(SInt16 *hour, Boolean isPM) {
  if (hour == nullptr) return;
  // 12 AM maps to 0 and 12 PM stays 12; 1 to 11 gain 12 only when isPM.
  if (*hour < 1 || *hour > 12) {
    *hour = -1;
  } else if (*hour == 12) {
    *hour = isPM ? 12 : 0;
  } else if (isPM) {
    *hour = static_cast<SInt16>(*hour + 12);
  }
}

extern "C" Boolean IsDateTimeEqual(const DateTimeRecord *a, const DateTimeRecord *b) {
  if (a == nullptr || b == nullptr) return 0;
  // Compares the six date and time fields, so the seventh field of the record plays no part.
  return a->year == b->year && a->month == b->month && a->day == b->day && a->hour == b->hour &&
         a->minute == b->minute && a->second == b->second;
}

extern "C" Boolean IsDateTimeBefore(const DateTimeRecord *a, const DateTimeRecord *b) {
  if (a == nullptr || b == nullptr) return 0;
  return ClockCountOf(*a) < ClockCountOf(*b);
}

extern "C" Boolean IsDateTimeAfter(const DateTimeRecord *a, const DateTimeRecord *b) {
  if (a == nullptr || b == nullptr) return 0;
  return ClockCountOf(*a) > ClockCountOf(*b);
}

extern "C" SInt32 DeltaDateTime(const DateTimeRecord *a, const DateTimeRecord *b) {
  if (a == nullptr || b == nullptr) return 0;
  // The unsigned difference is reinterpreted as signed, so a one second before b gives 0xFFFFFFFF,
  // read as -1.
  return static_cast<SInt32>(ClockCountOf(*a) - ClockCountOf(*b));
}
