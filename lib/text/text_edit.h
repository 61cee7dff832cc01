/* Changing counted text in place: replacing or counting one byte, copying
 * without a set of bytes, opening a gap and inserting, keeping only a set of
 * bytes, swapping the two path separators, padding on the left and
 * upper-casing Roman numerals. Bytes are given as integers (their low 8 bits
 * count). Nothing here writes past the length or the capacity it is given,
 * except where a function says the buffer must hold more. */
#ifndef VIGIL_LIB_TEXT_TEXT_EDIT_H
#define VIGIL_LIB_TEXT_TEXT_EDIT_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Replaces the first byte equal to fromByte, or every one when replaceAll is
 * nonzero, by toByte. A length of 0 means the text is zero-terminated. Note the
 * flag's sense: nonzero ignoreCase folds ASCII A to Z. Returns the number
 * replaced; *outIndex (may be null) the offset of the last byte replaced, or 0
 * when none was. */
UInt32 TextByteReplace(char *text, UInt32 length, SInt32 fromByte, SInt32 toByte, SInt32 replaceAll,
                       SInt32 ignoreCase, UInt32 *outIndex);

/* Copies the source bytes that are not in the excluded set, in order, until the
 * source ends or destinationCapacity bytes are written; returns the number
 * written. caseSensitive zero folds ASCII A to Z. */
UInt32 TextCopyExcluding(const char *source, UInt32 sourceLength, char *destination, UInt32 destinationCapacity,
                         const char *excluded, UInt32 excludedLength, SInt32 caseSensitive);

/* The buffer holds offset bytes, then the length bytes of the text that follow
 * them. Moves those length bytes up by insertionLength and copies the insertion
 * into the gap; returns the new total length (offset + length +
 * insertionLength). Does nothing and returns 0 when the buffer or insertion is
 * null, capacity or insertionLength is 0, or the result would exceed capacity. */
UInt32 TextInsert(char *buffer, UInt32 length, UInt32 offset, UInt32 capacity, const char *insertion,
                  UInt32 insertionLength);

/* Every byte not in allowed (a zero-terminated set, so a zero byte is never
 * allowed; null is the empty set) becomes the low 8 bits of replacement, or is
 * removed when replacement is negative. *outLength the new length; returns the
 * number removed (0 when replacing). */
UInt32 TextReplaceCharacterSet(char *text, UInt32 length, const char *allowed, SInt32 replacement,
                               UInt32 *outLength);

/* Every '/' becomes ':' and every ':' becomes '/'. */
void TextSwapSlashAndColon(char *text, UInt32 length);

/* Note the order: length first. When width exceeds length, the text moves up by
 * width - length and padByte fills the front; the buffer must hold width
 * bytes. */
void PadText(UInt32 length, char *text, UInt32 width, SInt32 padByte);

/* Length first. Upper-cases every word (a run of letters, digits and
 * apostrophes) made only of the letters i, v, x, l, c, d and m in either case;
 * words with a digit or an apostrophe stay. */
void TextUppercaseRomanNumerals(UInt32 length, char *text);

#ifdef __cplusplus
}
#endif

#endif
