/* Editing commands on Pascal strings, each chosen by a mode and a few flags:
 * search and replace, insert or append within a limit, remove by pattern or
 * by position, change case, put in a number, shorten a name, test and strip an
 * extension, and fill in the placeholders "^1" to "^4". All work in place on
 * 256-byte Pascal strings and never make one longer than 255 characters nor
 * than the maximum a caller gives. Positions count characters from 0. Results
 * are 1 (done) and 0 (not done) unless stated.
 *
 * Case flags: nonzero compares bytes as they are; zero treats the two cases of
 * a letter of the 8-bit character set as equal (accented letters too, except
 * in wildcard searches, which fold ASCII only). With the wildcard flag, a '*'
 * in the search string matches any one character. */
#ifndef VIGIL_LIB_STRINGS_STRING_COMMANDS_H
#define VIGIL_LIB_STRINGS_STRING_COMMANDS_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Modes of InsertAppendString (and NumberString). */
enum {
  kInsertAppend = 1,           /* after dst */
  kInsertPrepend = 2,          /* before dst */
  kInsertAtOffset = 3,         /* before character offset */
  kInsertBeforeLastOffset = 4  /* before the last offset characters */
};

/* Modes of ChangeStringCase. */
enum {
  kCaseUpper = 1,
  kCaseLower = 2,
  kCaseWords = 3,          /* lower, then each word's first character upper */
  kCaseFirstUpper = 5,     /* the first character upper, the rest as it was */
  kCaseSentence = 6,       /* the first character upper, the rest lower */
  kCaseAlternating = 8,    /* 'aBcD' */
  kCaseTitle = 9,          /* the first character of every word upper, the rest lower */
  kCaseTitleRoman = 10     /* title case, Roman numerals upper */
};

/* Replaces the first occurrence of search at or after start (a negative start
 * counts as 0), or every one when all is nonzero, by replace; the search goes
 * on after each inserted replacement. Stops before a replacement that would
 * make str longer than maxLen (or 255). Returns 1 if anything was replaced. */
SInt32 SearchReplaceString(StringPtr str, ConstStr255Param search, ConstStr255Param replace, SInt32 start,
                           SInt32 caseFlag, SInt32 all, SInt32 wildcard, SInt32 maxLen);

/* Puts src into dst at the place the mode chooses. maxLen 0 or less, or above
 * 255, means 255. offset counts towards the limit in every mode. When
 * offset + len(dst) + len(src) exceeds maxLen: with truncateDst nonzero dst is
 * first cut to fit, else with truncateSrc nonzero src (the caller's) is cut,
 * else nothing happens and the result is 0; also 0 when even an empty dst or
 * src would not fit, or offset exceeds len(dst). An unknown mode returns 1
 * after any cut. */
SInt32 InsertAppendString(StringPtr dst, StringPtr src, SInt32 mode, SInt32 truncateDst, SInt32 truncateSrc,
                          SInt32 offset, SInt32 maxLen);

/* method 1: removes pattern (as SearchReplaceString with an empty replacement,
 * start 0, maxLen 255). method 2: removes count characters (fewer than the
 * length): position 1 the first ones, 2 the last ones, 3 from offset (clipped
 * at the end), 4 from offset characters before the end (clipped at the end).
 * Other methods or positions, and removing nothing, return 0. */
SInt32 RemoveString(StringPtr str, ConstStr255Param pattern, SInt32 method, SInt32 count, SInt32 position,
                    SInt32 offset, SInt32 caseFlag, SInt32 all, SInt32 wildcard);

/* Case changes by the kCase modes, accented letters included; other modes
 * change nothing. */
void ChangeStringCase(StringPtr str, SInt32 mode);

/* value in decimal, padded on the left with '0' (when zeroPad is nonzero) to
 * the larger of minWidth and the digits of widthValue (-5 to width 3 is '0-5'),
 * put into dst by InsertAppendString(dst, number, mode, truncateDst, 0, offset,
 * maxLen); returns its result. */
SInt32 NumberString(StringPtr dst, SInt32 value, SInt32 widthValue, SInt32 mode, SInt32 offset, SInt32 zeroPad,
                    SInt32 minWidth, SInt32 truncateDst, SInt32 maxLen);

/* mode 1: an 8.3 file name (letters and digits only, without vowels when
 * removeVowels is nonzero; 'My File.html' becomes 'MyFile.htm', 'README'
 * becomes 'REA.DME'). mode 2: drops vowels when removeVowels is nonzero, then
 * cuts to maxLen. Returns 1 if the string changed; other modes return 0. */
SInt32 TruncateString(StringPtr str, SInt32 mode, SInt32 removeVowels, SInt32 maxLen);

/* 1 if str ends with ext, ignoring case; 0 when ext is longer than str. */
SInt32 FindStringExtension(ConstStr255Param str, ConstStr255Param ext);
/* With a non-empty ext: drops it from the end of str when it is there. With an
 * empty ext: cuts str before its first '.' after the first character. Returns
 * 1 if str was shortened. */
SInt32 StripStringExtension(StringPtr str, ConstStr255Param ext);

/* Replaces the first "^1" by p1, then "^2" by p2 and so on, for each pN that is
 * not null. */
void ReplaceStringPlaceHolders(StringPtr str, ConstStr255Param p1, ConstStr255Param p2, ConstStr255Param p3,
                               ConstStr255Param p4);

#ifdef __cplusplus
}
#endif

#endif
