/* Dates as mail headers write them: an optional weekday, day, month name, year,
 * hour, minutes, optional seconds and a zone ('Mon, 05 Jan 2004 10:20:30 GMT',
 * '5 Jan 04 10:20 +0100'), read as a clock count of universal time. */
#ifndef VIGIL_LIB_DATETIME_RFC822_DATE_H
#define VIGIL_LIB_DATETIME_RFC822_DATE_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A named zone: its offset from universal time as hhmm digits and the
 * direction, +1 east of Greenwich, -1 west. */
typedef struct RFC822Zone {
  const char *name;
  UInt32 nameLength;
  SInt32 offset;
  SInt32 sign;
} RFC822Zone;

/* "mon" to "sun", Monday first. */
extern const char *const kRFC822DayStrings[7];
/* "jan" to "dec". */
extern const char *const kRFC822MonthStrings[12];
/* GMT, UT, EST, EDT, CST, CDT, MST, MDT, PST, PDT, in the order they are tried. */
extern const RFC822Zone kRFC822Zones[10];

/* The instant as seconds since 1904-01-01 00:00:00 universal time, or 0 when
 * the text is not such a date or its instant lies outside the 32-bit count
 * (before 1904 or after 2040-02-06 06:28:15). Separators between the parts are
 * free; the zone is required, and text after it is ignored. Two-digit years 0
 * to 20 are 2000 to 2020, 21 to 99 are 1921 to 1999. A length of 0 means text
 * is a C string. On success *outRecord (may be null) receives the universal
 * date and time with its weekday. */
UInt32 RFC822TextToDateTime(const char *text, UInt32 len, DateTimeRecord *outRecord);

#ifdef __cplusplus
}
#endif

#endif
