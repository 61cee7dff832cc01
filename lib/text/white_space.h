/* Narrower views of counted text without the white space (space, tab, line
 * feed, vertical tab, form feed, carriage return) at either end. Nothing is
 * written to the text; a text of white space only gives an empty view. */
#ifndef VIGIL_LIB_TEXT_WHITE_SPACE_H
#define VIGIL_LIB_TEXT_WHITE_SPACE_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The first byte that is not white space (or the end); *outLength the bytes
 * from there to the end. */
const char *SkipLeadingWhiteSpace(const char *text, UInt32 length, UInt32 *outLength);
/* *outLength the length without the trailing white space. */
void SkipTrailingWhiteSpace(const char *text, UInt32 length, UInt32 *outLength);
/* The same, returning text. */
const char *RemoveTrailingWhiteSpace(const char *text, UInt32 length, UInt32 *outLength);
/* Past the leading white space; *outLength what remains without the trailing. */
const char *StripLeadingAndTrailingWhiteSpace(const char *text, UInt32 length, UInt32 *outLength);

#ifdef __cplusplus
}
#endif

#endif
