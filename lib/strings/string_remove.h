/* Removing from Pascal strings and C strings in place: a character, the
 * members of a set, all but the members of a set, a string, a count of
 * characters at a chosen place, and digits. Each returns how many characters
 * (or occurrences) went. caseFlag nonzero compares bytes as they are, zero
 * lower-cases ASCII letters on both sides. */
#ifndef VIGIL_LIB_STRINGS_STRING_REMOVE_H
#define VIGIL_LIB_STRINGS_STRING_REMOVE_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The first occurrence of ch, or every one when all is nonzero; ch 0 removes
 * nothing. */
UInt32 CStringRemoveChar(char *str, char ch, SInt32 caseFlag, SInt32 all);
UInt32 PascalStringRemoveChar(StringPtr str, UInt8 ch, SInt32 caseFlag, SInt32 all);
/* As RemoveChar for each member of set; returns the sum. */
UInt32 CStringRemoveSet(char *str, const char *set, SInt32 caseFlag, SInt32 all);
UInt32 PascalStringRemoveSet(StringPtr str, ConstStr255Param set, SInt32 caseFlag, SInt32 all);
/* Keeps only the members of set, in order; returns how many were dropped. */
UInt32 CStringRemoveNotSet(char *str, const char *set, SInt32 caseFlag);
UInt32 PascalStringRemoveNotSet(StringPtr str, ConstStr255Param set, SInt32 caseFlag);
/* The first occurrence of pattern, or, when all is nonzero, again and again the
 * first occurrence at or after the place of the previous removal; returns the
 * number of removals (0 for an empty string or pattern). */
UInt32 CStringRemoveString(char *str, const char *pattern, SInt32 caseFlag, SInt32 all);
UInt32 PascalStringRemoveString(StringPtr str, ConstStr255Param pattern, SInt32 caseFlag, SInt32 all);

/* Deletes count characters. Nothing (0) when the string is empty, count
 * exceeds its length or offset is at or past its end. fromStart nonzero: the
 * characters from offset on (count clipped to what is there). fromStart zero:
 * with offset 0 the last count characters, else the characters from offset
 * characters before the end ('abcdef', count 2, offset 3 gives 'abcf'), count
 * clipped to those offset characters. Returns the number deleted. */
UInt32 PascalStringDeleteCharCount(StringPtr str, UInt32 count, SInt32 fromStart, UInt32 offset);
UInt32 CStringDeleteCharCount(char *str, UInt32 count, SInt32 fromStart, UInt32 offset);

/* Every digit, the leading run of digits, the trailing run of digits. */
UInt32 PascalStringDeleteNumbers(StringPtr str);
UInt32 PascalStringDeleteLeadingNumbers(StringPtr str);
UInt32 PascalStringDeleteTrailingNumbers(StringPtr str);

#ifdef __cplusplus
}
#endif

#endif
