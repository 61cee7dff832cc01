/* Searching and counting in Pascal strings and C strings: a character, a whole
 * string, or any member of a set (a string of the subject's own form whose
 * characters are the members; an empty set matches nothing). caseFlag nonzero
 * compares bytes as they are, zero lower-cases ASCII letters on both sides.
 *
 * The Pascal searches write the tail of the subject from the found character
 * to its end into out and return out; when nothing is found they make out empty
 * and return null. out may be the subject itself. */
#ifndef VIGIL_LIB_STRINGS_STRING_SEARCH_H
#define VIGIL_LIB_STRINGS_STRING_SEARCH_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The first (last) occurrence of ch; ch 0 gives the terminator; null if none. */
char *CStringCharSearch(const char *str, char ch, SInt32 caseFlag);
char *CStringCharReverseSearch(const char *str, char ch, SInt32 caseFlag);
StringPtr PascalStringCharSearch(ConstStr255Param str, UInt8 ch, SInt32 caseFlag, StringPtr out);
StringPtr PascalStringCharReverseSearch(ConstStr255Param str, UInt8 ch, SInt32 caseFlag, StringPtr out);

/* The first occurrence of the whole pattern; an empty pattern is found at the
 * start (the C form returns str, the Pascal form copies all of str). */
char *CStringStringSearch(const char *str, const char *pattern, SInt32 caseFlag);
StringPtr PascalStringStringSearch(ConstStr255Param str, ConstStr255Param pattern, SInt32 caseFlag, StringPtr out);

/* The first character of str that is in set. */
char *CStringSetSearch(const char *str, const char *set, SInt32 caseFlag);
StringPtr PascalStringSetSearch(ConstStr255Param str, ConstStr255Param set, SInt32 caseFlag, StringPtr out);

/* Length of the leading run of characters in set (0 for an empty set). */
UInt32 CStringSetCountSearch(const char *str, const char *set, SInt32 caseFlag);
UInt16 PascalStringSetCountSearch(ConstStr255Param str, ConstStr255Param set, SInt32 caseFlag);
/* Length of the leading run of characters not in set; 0 for an empty set. */
UInt32 CStringNotSetCountSearch(const char *str, const char *set, SInt32 caseFlag);
UInt16 PascalStringNotSetCountSearch(ConstStr255Param str, ConstStr255Param set, SInt32 caseFlag);

/* 1 if ch is a member of set, else 0. */
SInt32 CStringSetContainsChar(const char *set, char ch, SInt32 caseFlag);
SInt32 PascalStringSetContainsChar(ConstStr255Param set, UInt8 ch, SInt32 caseFlag);

/* Occurrences of ch (the SetCharSearch pair is the same operation). */
UInt32 CStringCountChars(const char *str, char ch, SInt32 caseFlag);
UInt16 PascalStringCountChars(ConstStr255Param str, UInt8 ch, SInt32 caseFlag);
UInt32 CStringSetCharSearch(const char *str, char ch, SInt32 caseFlag);
UInt16 PascalStringSetCharSearch(ConstStr255Param str, UInt8 ch, SInt32 caseFlag);

/* Non-overlapping occurrences of pattern, left to right ('aaaa' holds 'aa'
 * twice); 0 for an empty pattern. */
UInt32 CStringCountStrings(const char *str, const char *pattern, SInt32 caseFlag);
UInt16 PascalStringCountStrings(ConstStr255Param str, ConstStr255Param pattern, SInt32 caseFlag);

/* Number of leading characters equal to ch. */
UInt32 CStringCountConsecutiveChars(const char *str, char ch, SInt32 caseFlag);
UInt16 PascalStringCountConsecutiveChars(ConstStr255Param str, UInt8 ch, SInt32 caseFlag);

#ifdef __cplusplus
}
#endif

#endif
