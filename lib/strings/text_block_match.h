/* Searching and comparing blocks of text (pointer and length): a search driven
 * by a block comparison, four ready-made comparisons (exact, ignoring ASCII
 * case, and both with '*' in the pattern matching any one byte), contains,
 * begins-with, ends-with and is-exactly tests, a wildcard search, a search
 * with the two text comparisons of the case flag, removal of a pattern from a
 * Pascal string, and a comparison in which '*' stands for a run of bytes.
 *
 * Not found is 0xFFFFFFFF (-1) for the functions that return a position and
 * null for those that return an address. Null pointers, zero lengths and
 * patterns longer than the text give not found without reading the text. */
#ifndef VIGIL_LIB_STRINGS_TEXT_BLOCK_MATCH_H
#define VIGIL_LIB_STRINGS_TEXT_BLOCK_MATCH_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { kTextBlockNotFound = -1 };

/* Nonzero when the first length bytes of text match the pattern. */
typedef SInt32 (*TextBlockCompareProc)(const char *text, const char *pattern, UInt32 length);

/* The first position p >= start at which compare(text + p, pattern, patLen)
 * holds and p + patLen <= textLen; -1 if none. compare is only ever called
 * with patLen. */
UInt32 SearchTextBlock(const char *text, UInt32 textLen, const char *pattern, UInt32 patLen, UInt32 start,
                       TextBlockCompareProc compare);

/* 1 if the len bytes are equal, else 0. */
SInt32 CompareTextBlock(const char *text, const char *pattern, UInt32 len);
/* The same, A to Z and a to z equal. */
SInt32 CompareIgnoreCaseTextBlock(const char *text, const char *pattern, UInt32 len);
/* The same as the two above, a '*' in the pattern matching any byte. */
SInt32 CompareWildcardTextBlock(const char *text, const char *pattern, UInt32 len);
SInt32 CompareWildcardIgnoreCaseTextBlock(const char *text, const char *pattern, UInt32 len);
/* The wildcard comparison; caseFlag nonzero exact, zero ignoring ASCII case. */
SInt32 CompareWildcardText(const char *text, const char *pattern, UInt32 len, SInt32 caseFlag);

/* The first position p >= start where CompareWildcardText holds and the
 * pattern fits; -1 if none. */
UInt32 SearchWildcardText(const char *text, UInt32 textLen, const char *pattern, UInt32 patLen, UInt32 start,
                          SInt32 caseFlag);

/* Addresses in the text: the first occurrence; text if it starts with the
 * pattern; the last patLen bytes if it ends with it; text if both are equal.
 * caseFlag zero ignores ASCII case. */
const char *SearchTextContains(const char *text, UInt32 textLen, const char *pattern, UInt32 patLen,
                               SInt32 caseFlag);
const char *SearchTextBeginsWith(const char *text, UInt32 textLen, const char *pattern, UInt32 patLen,
                                 SInt32 caseFlag);
const char *SearchTextEndsWith(const char *text, UInt32 textLen, const char *pattern, UInt32 patLen,
                               SInt32 caseFlag);
const char *SearchTextIsExactly(const char *text, UInt32 textLen, const char *pattern, UInt32 patLen,
                                SInt32 caseFlag);

/* The first position p >= max(start, 0) where the patLen bytes at p equal the
 * pattern under the text comparison the flag selects: nonzero compares bytes
 * exactly, zero treats the two cases of a letter of the 8-bit character set
 * (ASCII and accented) as equal. -1 if none. Positions and lengths are 16-bit. */
SInt16 SearchText(const char *text, SInt16 textLen, const char *pattern, SInt16 patLen, SInt16 start,
                  SInt32 flag);

/* Removes the first occurrence of pattern from str, compared with the block
 * comparison the two flags choose (wildcard nonzero: '*' matches any byte;
 * caseFlag zero: ignoring ASCII case). Returns 1 if one was removed, else 0. */
SInt32 RemovePascalString(StringPtr str, ConstStr255Param pattern, SInt32 caseFlag, SInt32 wildcard);

/* 1 if the whole text matches the pattern, in which '*' stands for any run of
 * bytes, the empty run included, and every other byte for itself; else 0. An
 * empty (or null) text or pattern gives 0. */
SInt32 CompareWildcardBlock(const char *text, UInt32 textLen, const char *pattern, UInt32 patLen);

#ifdef __cplusplus
}
#endif

#endif
