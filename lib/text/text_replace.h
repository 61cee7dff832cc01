/* Replacing a pattern inside a handle's block (the whole block is the text):
 * the first occurrence at or after startOffset, or every one. The search goes
 * on after each inserted replacement, so a replacement that contains the
 * pattern is never replaced again. The block grows and shrinks through the
 * memory manager; the handle's lock state is the same afterwards.
 *
 * Results: 0 (also when nothing was found, or findLength or startOffset exceeds
 * the block's size); -109 for a null or purged handle; -50 for a null
 * replacement with a nonzero length; the memory manager's error (-108) when
 * the block cannot grow. On any failure the block and its contents are left as
 * they were: all the replacements are made, or none. */
#ifndef VIGIL_LIB_TEXT_TEXT_REPLACE_H
#define VIGIL_LIB_TEXT_TEXT_REPLACE_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* caseSensitive zero folds ASCII A to Z; replaceAll nonzero replaces every
 * occurrence. */
OSStatus TextReplace(Handle handle, const char *find, UInt32 findLength, const char *replacement,
                     UInt32 replacementLength, UInt32 startOffset, SInt32 caseSensitive, SInt32 replaceAll);

/* Only occurrences that stand alone (TextIsAlone over the text from
 * startOffset to the block's current end, with the boundaries set) are
 * replaced; one at startOffset itself never is. With replaceAll zero only the
 * first occurrence is looked at. The two flags are single bytes. */
OSStatus TextReplaceAlone(Handle handle, const char *find, UInt32 findLength, const char *replacement,
                          UInt32 replacementLength, const char *boundaries, UInt32 boundariesLength,
                          UInt32 startOffset, Boolean caseSensitive, Boolean replaceAll);

#ifdef __cplusplus
}
#endif

#endif
