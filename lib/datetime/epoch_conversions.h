/* Conversions between the local clock count (seconds since 1904-01-01 local
 * time) and other second counts: universal time from 1970, the same count
 * without a zone shift, NTP seconds from 1900 and AppleSingle/AppleDouble file
 * dates from 2000 (universal time), and the platform's long and wide dates.
 * All arithmetic is 32-bit and wraps.
 *
 * location is a location record or null for the current one. Its GMT delta is
 * added to universal time to get local time; a caller's record that was never
 * set (all three words 0) counts as eight hours west of Greenwich. */
#ifndef VIGIL_LIB_DATETIME_EPOCH_CONVERSIONS_H
#define VIGIL_LIB_DATETIME_EPOCH_CONVERSIONS_H

#include "platform/core/base_types.h"
#include "platform/core/location.h"
#include "platform/core/wide_dates.h"
#include "platform/files/file_manager_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Seconds east of Greenwich: the low 24 bits of the delta word, sign-extended. */
SInt32 GetGMTDelta(const MachineLocation *location);

/* Universal time since 1970 now, from the current clock count. */
UInt32 GetUTCSeconds(const MachineLocation *location);
UInt32 MacToUTCSeconds(UInt32 clockCount, const MachineLocation *location);
UInt32 UTCToMacSeconds(UInt32 utcSeconds, const MachineLocation *location);
/* Local time counted from 1970: no zone shift. */
UInt32 MacToUnixSeconds(UInt32 clockCount);
UInt32 UnixToMacSeconds(UInt32 unixSeconds);
UInt32 MacToNTPSeconds(UInt32 clockCount, const MachineLocation *location);
UInt32 NTPToMacSeconds(UInt32 ntpSeconds, const MachineLocation *location);
/* Signed seconds since 2000-01-01 00:00:00 universal time. */
SInt32 MacToAppleSingleSeconds(UInt32 clockCount, const MachineLocation *location);
UInt32 AppleSingleToMacSeconds(SInt32 appleSingleSeconds, const MachineLocation *location);
/* From the low 32 bits of the wide value's seconds (its high seconds and
 * fraction are not used). */
SInt32 UTCDateTimeToAppleSingleSeconds(const UTCDateTime *wide, const MachineLocation *location);
/* The local count in 48 bits, fraction 0: a date before 1904 is negative. */
void AppleSingleToUTCDateTime(SInt32 appleSingleSeconds, const MachineLocation *location, UTCDateTime *wideOut);

/* The record's clock count (carrying out-of-range fields) as a long date. */
void DateTimeToLongDateTime(const DateTimeRecord *record, LongDateRec *longOut);
void SecondsToLongDateTime(UInt32 clockCount, LongDateRec *longOut);

#ifdef __cplusplus
}
#endif

#endif
