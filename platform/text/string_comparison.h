/* The platform's comparison of Pascal strings in Mac OS Roman. */
#ifndef VIGIL_PLATFORM_TEXT_STRING_COMPARISON_H
#define VIGIL_PLATFORM_TEXT_STRING_COMPARISON_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Whether two Pascal strings are equal. Without caseSensitive, upper- and
 * lower-case letters (accented ones included) compare equal; without
 * diacSensitive, accented letters compare equal to their base letters. */
Boolean EqualString(ConstStr255Param str1, ConstStr255Param str2, Boolean caseSensitive,
                    Boolean diacSensitive);

#ifdef __cplusplus
}
#endif

#endif
