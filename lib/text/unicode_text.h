/* Strict UTF-8 checking and small routines over 16-bit text (UTF-16 units in
 * the machine's byte order; zero-terminated forms end with a 0 unit; counts are
 * in units). A length or count of -1 (0xFFFFFFFF) means zero-terminated where
 * a routine says so. */
#ifndef VIGIL_LIB_TEXT_UNICODE_TEXT_H
#define VIGIL_LIB_TEXT_UNICODE_TEXT_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 0 when the bytes (length -1: zero-terminated) are valid UTF-8 (RFC 3629);
 * an empty text is valid. Otherwise, at the first offending byte: -6737 a
 * continuation byte was expected; -6741 an overlong three- or four-byte form,
 * an encoded surrogate or a value above U+10FFFF (leads 0xF5 to 0xFD included);
 * -6710 the overlong leads 0xC0 and 0xC1; -6750 a byte that cannot start a
 * sequence (a stray continuation, 0xFE, 0xFF); -6742 the text ends inside a
 * sequence. */
OSStatus UTF8Valid(const char *text, UInt32 length);

UInt32 UTF16strlen(const UInt16 *units);
UInt32 UTF16strnlen(const UInt16 *units, UInt32 max);
/* The last unit equal to unit (count -1: zero-terminated), or null. */
const UInt16 *UTF16strrchr(const UInt16 *units, UInt32 count, UInt16 unit);
const UInt16 *UnicodeReverseCharSearch(const UInt16 *units, UInt32 count, UInt16 unit);

/* 1 for the ASCII letters; 0 otherwise. */
SInt32 UnicodeIsAlpha(UInt16 unit);
/* 1 for 0x21 to 0x7F (space is not printable here, 0x7F is); 0 otherwise. */
SInt32 UnicodeIsPrint(UInt16 unit);

/* Copies count units to destination[used] on, as many as capacity leaves room
 * for; *outUsed (optional) gets used plus the units copied. */
void UnicodeAppend(const UInt16 *source, UInt32 count, UInt32 capacity, UInt16 *destination, UInt32 used,
                   UInt32 *outUsed);

/* The units after the last '.', with *outLength their number; null and 0 when
 * there is no '.' or a non-letter follows it, the end and 0 when the '.' is last. */
const UInt16 *UnicodeFindFilenameExtension(const UInt16 *units, UInt32 count, UInt32 *outLength);

/* Splits a name (count -1: zero-terminated) at its last '.' unless a digit or
 * a space follows it; without an extension *outExtension points at the end.
 * All four out-parameters are required: with one missing nothing is written. */
void UTF16ParseFilename(const UInt16 *name, UInt32 count, const UInt16 **outBase, UInt32 *outBaseLength,
                        const UInt16 **outExtension, UInt32 *outExtensionLength);

/* Widens each byte of a Pascal string to a unit of the same value, at most
 * capacity of them; *outCount (optional) gets the units written. */
void PStringToUnicodeSimple(ConstStr255Param pascalString, UInt32 capacity, UInt16 *outUnits, UInt32 *outCount);

#ifdef __cplusplus
}
#endif

#endif
