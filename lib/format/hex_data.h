/* Binary data as hexadecimal text: two digits a byte, first digit high. */
#ifndef VIGIL_LIB_FORMAT_HEX_DATA_H
#define VIGIL_LIB_FORMAT_HEX_DATA_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Reads pairs of hexadecimal digits (either case, nothing between them) after
 * leading white space. The first maxBytes bytes go to outBuffer (optional);
 * further pairs are read but not stored. *outCount gets the bytes stored.
 * Returns 1 when the whole text was read, 0 at the first byte that is not a
 * digit or at a lone last digit (*outNext then points at it, or after the lone
 * digit). */
SInt32 ParseHexEncodedData(const char *text, UInt32 length, UInt32 maxBytes, void *outBuffer, UInt32 *outCount,
                           const char **outNext, UInt32 *outRemaining);

/* Upper-case digits of the data (the length comes first), at most maxChars of
 * them, no terminator; *outCount gets the characters written (0 when outText
 * is null). */
void DataToHexEncodedText(UInt32 length, const void *data, UInt32 maxChars, char *outText, UInt32 *outCount);

#ifdef __cplusplus
}
#endif

#endif
