/* Converters between text encodings: UTF-16 (in the machine's byte order),
 * UTF-8, ISO Latin-1 and Mac OS Roman, the 8-bit encoding of file names. A
 * converter turns a byte range into a bounded output buffer, character by
 * character, and reports how much it read and wrote. */
#ifndef VIGIL_PLATFORM_TEXT_TEXT_ENCODING_CONVERTER_H
#define VIGIL_PLATFORM_TEXT_TEXT_ENCODING_CONVERTER_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef UInt32 TextEncoding;
typedef UInt32 TextEncodingBase;
typedef UInt32 TextEncodingVariant;
typedef UInt32 TextEncodingFormat;

enum {
  kTextEncodingMacRoman = 0,
  kTextEncodingUnicodeDefault = 0x0100,
  kTextEncodingISOLatin1 = 0x0201
};
enum { kTextEncodingDefaultVariant = 0 };
enum { kTextEncodingDefaultFormat = 0, kUnicode16BitFormat = 0, kUnicodeUTF8Format = 2 };
/* The mapping version that asks for the newest mapping. */
enum { kUnicodeUseLatestMapping = -1 };

typedef struct VigilTextConverter *TECObjectRef;
typedef struct VigilTextConverter *UnicodeToTextInfo;
typedef struct VigilTextConverter *TextToUnicodeInfo;

typedef struct UnicodeMapping {
  TextEncoding unicodeEncoding;
  TextEncoding otherEncoding;
  SInt32 mappingVersion;
} UnicodeMapping;

TextEncoding CreateTextEncoding(TextEncodingBase base, TextEncodingVariant variant, TextEncodingFormat format);

/* A converter from one encoding to another; kTextNoConversionPathErr when
 * either is not one of the four, paramErr without an out-parameter. */
OSStatus TECCreateConverter(TECObjectRef *newConverter, TextEncoding inputEncoding, TextEncoding outputEncoding);
OSStatus TECDisposeConverter(TECObjectRef converter);

/* Converts whole characters from the input while they fit in the output.
 * Answers noErr when the input was used up, kTextOutputFullStatus when the
 * output filled first, kTextPartialCharErr when the input ends inside a
 * character, kTextMalformedInputErr or kTextUnmappableErr at a character that
 * cannot be read or written; *actualInputLength and *actualOutputLength (both
 * optional) tell how far it got in every case. */
OSStatus TECConvertText(TECObjectRef converter, const UInt8 *inputBuffer, ByteCount inputBufferLength,
                        ByteCount *actualInputLength, UInt8 *outputBuffer, ByteCount outputBufferLength,
                        ByteCount *actualOutputLength);

/* UTF-16 to and from an 8-bit encoding held as a Pascal string. */
OSStatus CreateUnicodeToTextInfo(const UnicodeMapping *mapping, UnicodeToTextInfo *newInfo);
OSStatus DisposeUnicodeToTextInfo(UnicodeToTextInfo *info);
/* Writes the characters that convert (at most 255 bytes) and answers as
 * TECConvertText does. */
OSStatus ConvertFromUnicodeToPString(UnicodeToTextInfo info, ByteCount unicodeLength, const UniChar *unicodeString,
                                     Str255 pascalString);
OSStatus CreateTextToUnicodeInfoByEncoding(TextEncoding encoding, TextToUnicodeInfo *newInfo);
OSStatus DisposeTextToUnicodeInfo(TextToUnicodeInfo *info);
/* *unicodeLength gets the bytes of UTF-16 written, within outputBufferLength. */
OSStatus ConvertFromPStringToUnicode(TextToUnicodeInfo info, ConstStr255Param pascalString,
                                     ByteCount outputBufferLength, ByteCount *unicodeLength, UniChar *unicodeString);

#ifdef __cplusplus
}
#endif

#endif
