/* Numbers written into caller buffers: digits in bases 2 to 36 as counted text,
 * decimals grouped by ',' in threes, decimal digits as 16-bit units, byte sizes
 * in human units ('1.5 KB'), and a decimal in a new C-heap string. */
#ifndef VIGIL_LIB_FORMAT_NUMBER_WRITING_H
#define VIGIL_LIB_FORMAT_NUMBER_WRITING_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The digits of value in base (upper-case letters above 9), after a '-' when
 * isSigned is nonzero and the value negative; no terminator. Text longer than
 * maxLength keeps its first maxLength characters. *outLength (optional) gets the
 * length, outText (optional) the characters. A base outside 2 to 36 writes
 * nothing and gives length 0. */
void NumberToText(UInt32 value, SInt32 isSigned, UInt32 base, UInt32 maxLength, char *outText, UInt32 *outLength);
void NumberToText64(UInt64 value, SInt32 isSigned, UInt64 base, UInt32 maxLength, char *outText,
                    UInt32 *outLength);

/* '1,234,567' with a terminator; the buffer needs 14, 15, 27 and 27 bytes.
 * Each returns the buffer. */
char *UInt32ToSeparatedString(UInt32 value, char *buffer);
char *SInt32ToSeparatedString(SInt32 value, char *buffer);
char *UInt64ToSeparatedString(UInt64 value, char *buffer);
char *SInt64ToSeparatedString(SInt64 value, char *buffer);

/* Decimal digits as 16-bit units and a 0 unit (11 units at most); *outLength
 * (optional) gets the number of digits. Returns the buffer. */
UInt16 *UInt32ToUTF16String(UInt32 value, UInt16 *buffer, UInt32 *outLength);

/* '512 Bytes', '1.5 KB', '1.05 MB', '2 GB', '1 TB' (two decimals at most,
 * trailing zeros dropped), terminated; 14 bytes are enough. Returns the buffer. */
char *SizeToFormattedString(UInt64 size, char *buffer);

/* A new zero-terminated decimal string from malloc (release with free);
 * *outLength (optional) gets its length. Returns 0, -6705 when outCopy is null,
 * -6728 when memory cannot be had. */
OSStatus SInt32ToStringCopy(SInt32 value, char **outCopy, UInt32 *outLength);

#ifdef __cplusplus
}
#endif

#endif
