/* Seconds split into days, hours, minutes and seconds, and two fixed text
 * renderings: an elapsed time and the local date (and time) of a clock count.
 * Texts are Pascal strings in a 256-byte buffer. */
#ifndef VIGIL_LIB_DATETIME_TIME_TEXT_H
#define VIGIL_LIB_DATETIME_TIME_TEXT_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Stores each part whose address is not null and returns the seconds part. */
UInt32 SecondsToTimeComponents(UInt32 seconds, UInt32 *days, UInt32 *hours, UInt32 *minutes, UInt32 *secs);
/* '1d 01h 01m 01s' with units, '1:01:01:01' without: days unpadded, the rest
 * two digits each. */
void SecondsToTimeComponentsString(UInt32 seconds, StringPtr dst, Boolean withUnits);
/* '2004-3-7', and with the time '2004-3-7 3:5:9 PM' (12-hour clock); no padding. */
void DateTimeSecondsToString(UInt32 clockCount, Boolean withTime, StringPtr dst);

#ifdef __cplusplus
}
#endif

#endif
