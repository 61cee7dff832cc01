/* Small text producers: random identifiers, titles with their leading article
 * moved to the end, address and version texts, and 8-bit text widened to or
 * narrowed from 16-bit units in a stated byte order. All write into caller
 * buffers. */
#ifndef VIGIL_LIB_FORMAT_TEXT_GENERATORS_H
#define VIGIL_LIB_FORMAT_TEXT_GENERATORS_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* len characters of a-z and 0-9 drawn from the R250 generator (seeded from
 * the clock first when nobody has seeded it); no terminator. */
void GenerateRandomText(UInt32 len, char *dst);

/* 'The Beatles' becomes 'Beatles, The' (the article 'a', 'an' or 'the' in any
 * case, as written; trailing white space dropped); other titles are copied
 * unchanged. dst needs strlen(src) + 3 bytes; it may be src itself. */
void RearrangeArticle(const char *src, char *dst);
/* The same for a Pascal string in place (at most 255 characters). */
void PStringRearrangeArticle(StringPtr str);

/* '192.168.0.1' as a Pascal string. */
void IPAddressToString(UInt32 address, StringPtr dst);
/* The same as a C string; returns its length. */
int IPAddressToCString(UInt32 address, char *dst);
/* The Pascal string read by TextToIPAddress; 1 on success, else 0. */
UInt8 StringToIPAddress(ConstStr255Param str, UInt32 *addressOut, UInt16 *portOut);
/* '00:0A:95:9D:68:16' with a terminator; returns 17. */
int MACAddressToCString(const UInt8 *mac, char *dst);
/* '1.0', '1.1.1', '2.0b3', '2.0f1' as a Pascal string. */
void NumVersionToPascalString(UInt32 version, StringPtr dst);

/* Each byte becomes a 16-bit unit with high byte 0, stored big-endian (high
 * byte first) when bigEndian is nonzero, else little-endian. */
void ASCIIToUnicode(const UInt8 *src, UInt32 count, UInt16 *dst, SInt32 bigEndian);
/* Each 16-bit unit becomes its low byte: the second byte in memory when
 * bigEndian is nonzero, the first when it is 0. */
void UnicodeToASCII(const UInt16 *src, UInt32 count, UInt8 *dst, SInt32 bigEndian);
/* 1 when, read big-endian, more than half of the units are printable ASCII. */
SInt32 IsUnicodeBigEndian(UInt32 count, const UInt16 *src);
/* Converts at most 256 units of 16-bit text to the file-name encoding (Mac OS
 * Roman) and copies the characters to dst, without length byte or terminator;
 * returns their number (at most 255). Bit 0 of flags says the text is
 * big-endian; with bit 0 or bit 1 set the text is checked first, and taken as
 * little-endian when it does not look big-endian. Characters the encoding
 * lacks end the text. */
UInt32 SmartUnicodeToASCII(const UInt16 *src, UInt32 count, UInt32 flags, char *dst);

#ifdef __cplusplus
}
#endif

#endif
