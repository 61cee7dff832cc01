/* Where the machine is and how far its clock runs from universal time. */
#ifndef VIGIL_PLATFORM_CORE_LOCATION_H
#define VIGIL_PLATFORM_CORE_LOCATION_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Three 32-bit words. The low 24 bits of gmtDelta are the seconds to add to
 * universal time to get local time (east of Greenwich positive), as a signed
 * 24-bit number; its high byte is 0x80 while daylight saving time is in effect,
 * else 0. A record whose three words are all 0 is one that was never set. */
typedef struct MachineLocation {
  SInt32 latitude;  /* fraction of a quarter circle, 2.30 fixed point */
  SInt32 longitude;
  SInt32 gmtDelta;
} MachineLocation;

/* The current location: the C library's time zone (TZ, else the system's) at
 * the present moment. The latitude and longitude are not known here and are 0. */
void ReadLocation(MachineLocation *location);

#ifdef __cplusplus
}
#endif

#endif
