/* Deleting from counted text in place: digits, leading and trailing runs of
 * digits or zeros, all but a safe set of characters, and measuring a file name
 * without its extension. The shortened text starts where the text did; bytes
 * past the new length are left as they were. A null text or a zero length does
 * nothing, returns 0 and leaves *outLength alone (except where noted);
 * out-parameters may be null. Each returns the number of bytes removed. */
#ifndef VIGIL_LIB_TEXT_TEXT_DELETE_H
#define VIGIL_LIB_TEXT_TEXT_DELETE_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

UInt32 TextDeleteNumbers(char *text, UInt32 length, UInt32 *outLength);
UInt32 TextDeleteLeadingNumbers(char *text, UInt32 length, UInt32 *outLength);
UInt32 TextDeleteTrailingNumbers(char *text, UInt32 length, UInt32 *outLength);
/* A text of zeros only becomes empty. */
UInt32 TextDeleteLeadingZeroes(char *text, UInt32 length, UInt32 *outLength);
UInt32 TextDeleteTrailingZeroes(char *text, UInt32 length, UInt32 *outLength);
/* Keeps letters, digits, space, '-' and '.'. A zero length sets *outLength 0. */
UInt32 TextDeleteNonStandardChars(char *text, UInt32 length, UInt32 *outLength);

/* *outLength the offset of the name's last '.', unless white space follows
 * that '.'; else (or without a '.') the whole length. */
void TextDeleteFilenameExtension(const char *name, UInt32 length, UInt32 *outLength);

#ifdef __cplusplus
}
#endif

#endif
