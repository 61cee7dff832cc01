/* Shortening and cleaning strings in place: cutting to a length with an
 * ellipsis (the byte 0xC9), cutting a file name while keeping its extension,
 * dropping white space at the ends of a Pascal string, and replacing or
 * removing the characters of a C string that are not printable (printable:
 * 0x20 to 0x7E). */
#ifndef VIGIL_LIB_STRINGS_STRING_TRUNCATE_H
#define VIGIL_LIB_STRINGS_STRING_TRUNCATE_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  kTruncateEnd = 0,         /* keep the start, the ellipsis last */
  kTruncateMiddle = 0x4000  /* keep both ends, the ellipsis between */
};

/* A string longer than maxLen becomes exactly maxLen characters. At the end:
 * the last kept character becomes the ellipsis (when maxLen is 2 or more). In
 * the middle (maxLen 2 or more): the first maxLen / 2 characters, the ellipsis,
 * and the last maxLen - maxLen / 2 - 1. Any other mode cuts without an
 * ellipsis. */
void TruncatePascalString(StringPtr str, UInt32 maxLen, SInt32 mode);
void TruncateCString(char *str, UInt32 maxLen, SInt32 mode);

/* Cuts a name longer than maxLen to maxLen characters, shortening the part
 * before the extension when it is long enough ('longfilename.txt', 10 gives
 * 'longfi.txt'), else cutting the end. */
void PStringTruncateFilename(StringPtr name, UInt32 maxLen);

void PStringStripLeadingWhiteSpace(StringPtr str);
void PStringStripTrailingWhiteSpace(StringPtr str);
void PStringStripLeadingAndTrailingWhiteSpace(StringPtr str);

void ReplaceNonPrintableCharsInString(char *str, char replacement);
void StripNonPrintableCharsFromString(char *str);

#ifdef __cplusplus
}
#endif

#endif
