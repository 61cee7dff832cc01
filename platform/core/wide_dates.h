/* Dates wider than the 32-bit clock count: the 64-bit long date count and its
 * broken-down record. */
#ifndef VIGIL_PLATFORM_CORE_WIDE_DATES_H
#define VIGIL_PLATFORM_CORE_WIDE_DATES_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Signed seconds since 1904-01-01 00:00:00 local time. */
typedef SInt64 LongDateTime;

/* A long date broken down. year is the proleptic Gregorian year (year 0 is
 * 1 BC); era is 1 from year 1 on, else 0. dayOfWeek is 1 = Sunday to 7,
 * dayOfYear 1 to 366, weekOfYear 1 to 54 with weeks beginning on Sunday and
 * week 1 holding 1 January; pm is 1 from noon on. */
typedef struct LongDateRec {
  SInt16 era;
  SInt16 year;
  SInt16 month;
  SInt16 day;
  SInt16 hour;
  SInt16 minute;
  SInt16 second;
  SInt16 dayOfWeek;
  SInt16 dayOfYear;
  SInt16 weekOfYear;
  SInt16 pm;
} LongDateRec;

/* Counts whose year does not fit the record's 16-bit year give the first or
 * last day that does (-32768-01-01 or 32767-12-31). */
void LongSecondsToDate(const LongDateTime *seconds, LongDateRec *date);

#ifdef __cplusplus
}
#endif

#endif
