/* Calendar arithmetic over the platform's broken-down date-time record and its
 * clock count (seconds since 1904-01-01 00:00:00 local time): leap years, month
 * lengths, days of the year and of the week, distances to wanted weekdays,
 * normalising and clamping records, 12- and 24-hour clocks, comparisons. */
#ifndef VIGIL_LIB_DATETIME_CALENDAR_H
#define VIGIL_LIB_DATETIME_CALENDAR_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Days of each month of a common year, indexed by month 1 to 12 (index 0 is 0). */
extern const SInt16 kDaysInAMonth[13];

/* 1 for a Gregorian leap year (divisible by 4 and not by 100, or by 400). */
Boolean IsLeapYear(SInt16 year);
/* 28 to 31; 0 for a month outside 1 to 12. */
SInt16 CalcDaysInMonth(SInt16 year, SInt16 month);
/* Day of the year from 1 (1 March is 60, or 61 in a leap year). */
SInt16 CalcDayOfYear(SInt16 year, SInt16 month, SInt16 day);
/* 1 = Sunday to 7 = Saturday. Fields out of range carry as ValidateDateTime
 * carries them. */
SInt16 CalcDayOfWeek(SInt16 year, SInt16 month, SInt16 day);

/* Days from weekday from to the next weekday to (1 to 7 each), 0 to 6. */
SInt16 CalcDaysTillDayOfTheWeek(SInt16 from, SInt16 to);
/* weekdaySet holds 7 bytes, Sunday first; nonzero marks a wanted weekday. The
 * fewest days from today to a wanted weekday, or -1 when none is wanted. */
SInt16 CalcDaysTillNearestDayOfTheWeek(SInt16 today, const UInt8 *weekdaySet);
/* The same from now's weekday, where now's own weekday counts only while now's
 * time of day is earlier than timeOfDay's hour, minute and second; -1 when no
 * weekday qualifies. */
SInt16 CalcDaysTillNearestDayOfTheWeekWithTime(const DateTimeRecord *now, const DateTimeRecord *timeOfDay,
                                               const UInt8 *weekdaySet);

/* Normalises the record in place (31 April becomes 1 May, hour 24 the next
 * day's hour 0) and sets its dayOfWeek; dates outside 1904 to 2040 wrap. */
void ValidateDateTime(DateTimeRecord *record);
/* Clamps each field but dayOfWeek into range: year 1920 to 2019, month 1 to 12,
 * day 1 to the month's length, hour 0 to 23, minute and second 0 to 59. */
void TruncateDateTime(DateTimeRecord *record);

/* 0 to 23 becomes 1 to 12 with *isPM (may be null) 1 from noon on; another
 * hour becomes -1 and *isPM is left alone. */
void Convert24HourTimeTo12Hour(SInt16 *hour, Boolean *isPM);
/* 1 to 12 becomes 0 to 23 (12 AM is 0, 12 PM is 12); another hour becomes -1. */
void Convert12HourTimeTo24Hour(SInt16 *hour, Boolean isPM);

/* Year, month, day, hour, minute and second all equal; dayOfWeek is ignored. */
Boolean IsDateTimeEqual(const DateTimeRecord *a, const DateTimeRecord *b);
/* Compare the records' clock counts, unsigned. */
Boolean IsDateTimeBefore(const DateTimeRecord *a, const DateTimeRecord *b);
Boolean IsDateTimeAfter(const DateTimeRecord *a, const DateTimeRecord *b);
/* a's clock count minus b's, as signed 32-bit seconds. */
SInt32 DeltaDateTime(const DateTimeRecord *a, const DateTimeRecord *b);

#ifdef __cplusplus
}
#endif

#endif
