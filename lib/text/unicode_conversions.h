/* Conversions between UTF-16, UTF-8, ISO Latin-1 and the 8-bit encoding of
 * file names (Mac OS Roman, as Pascal strings).
 *
 * The first four hand back a new buffer from malloc, which the caller releases
 * with free; it holds a terminator (a zero byte or a 0 unit) after the text,
 * which the reported length does not count. A null out-pointer for the buffer
 * means it is not wanted (it is released again). Lengths of -1 mean
 * zero-terminated. Results: 0; -50 the input pointer is null; -6728 no memory;
 * -6732 the conversion failed (invalid UTF-8, an unpaired surrogate, a
 * character without a Latin-1 form); -6742 a missing byte-order mark. */
#ifndef VIGIL_LIB_TEXT_UNICODE_CONVERSIONS_H
#define VIGIL_LIB_TEXT_UNICODE_CONVERSIONS_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The byte-order code in the low 4 bits of flags. */
enum {
  kUTF16NativeOrder = 2,   /* the machine's own byte order (any other value too) */
  kUTF16SwappedOrder = 3,  /* the opposite byte order */
  kUTF16ByteOrderMark = 4  /* a leading U+FEFF decides (read), or is written */
};
/* In the flags of UTF8toLatin1: characters without a Latin-1 form become '?'. */
enum { kUTF8ToLatin1Lossy = 1 << 16 };

OSStatus UTF16toUTF8(const UInt16 *units, UInt32 count, UInt32 flags, char **outUTF8, UInt32 *outLength);
/* *outCount counts a written byte-order mark, not the terminator. */
OSStatus UTF8toUTF16(const char *text, UInt32 length, UInt32 flags, UInt16 **outUnits, UInt32 *outCount);
OSStatus Latin1toUTF8(const char *text, UInt32 length, char **outUTF8, UInt32 *outLength);
/* Without kUTF8ToLatin1Lossy a character without a Latin-1 form fails the
 * whole conversion (-6732); with it, each becomes '?'. */
OSStatus UTF8toLatin1(const char *text, UInt32 length, UInt32 flags, char **outLatin1, UInt32 *outLength);

/* Into caller buffers, through converters made on first use and kept. Input
 * that does not fit is left unconverted: whole characters only, with the
 * converter's status (the output-full status among them). */
OSStatus UnicodeToUTF8(const UInt16 *units, UInt32 byteCount, UInt32 capacity, char *outUTF8, UInt32 *outLength);
OSStatus UTF8ToUnicode(const char *text, UInt32 byteCount, UInt32 capacity, UInt16 *outUnits, UInt32 *outLength);
OSStatus ConvertUnicodeToPString(const UInt16 *units, UInt32 count, Str255 outPascalString);
OSStatus ConvertPStringToUnicode(ConstStr255Param pascalString, UInt32 capacity, UInt32 *outCount, UInt16 *outUnits);

#ifdef __cplusplus
}
#endif

#endif
