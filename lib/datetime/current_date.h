/* Fields of the current local date and time. */
#ifndef VIGIL_LIB_DATETIME_CURRENT_DATE_H
#define VIGIL_LIB_DATETIME_CURRENT_DATE_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

SInt16 GetCurrentYear(void);
SInt16 GetCurrentMonth(void);
SInt16 GetCurrentDay(void);
SInt16 GetCurrentHour(void);
SInt16 GetCurrentMinute(void);
SInt16 GetCurrentSecond(void);
/* 1 = Sunday to 7 = Saturday. */
SInt16 GetCurrentDayOfWeek(void);

#ifdef __cplusplus
}
#endif

#endif
