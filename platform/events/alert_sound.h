/* The system alert sound: the controlling terminal's bell, silent for a
 * process without a terminal. */
#ifndef VIGIL_PLATFORM_EVENTS_ALERT_SOUND_H
#define VIGIL_PLATFORM_EVENTS_ALERT_SOUND_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Sounds the alert; the duration (in ticks) is not used. */
void SysBeep(SInt16 duration);

#ifdef __cplusplus
}
#endif

#endif
