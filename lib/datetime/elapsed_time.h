/* Processor time used since an earlier reading of the C library's clock(). */
#ifndef VIGIL_LIB_DATETIME_ELAPSED_TIME_H
#define VIGIL_LIB_DATETIME_ELAPSED_TIME_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* start is clock() taken earlier (its low 32 bits). The tick difference is
 * unsigned 32-bit, so one wrap of the counter in between is absorbed. */
Float32 ElapsedSeconds(UInt32 start);
Float32 ElapsedMilliseconds(UInt32 start);

#ifdef __cplusplus
}
#endif

#endif
