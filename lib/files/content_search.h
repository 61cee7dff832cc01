/* Finding the first occurrence of a byte pattern in a file's data fork, in
 * pieces when the file does not fit the memory at hand. */
#ifndef VIGIL_LIB_FILES_CONTENT_SEARCH_H
#define VIGIL_LIB_FILES_CONTENT_SEARCH_H

#include "platform/core/result_codes.h"
#include "platform/files/file_manager_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 0 with *outOffset at the match; fnfErr (-43) when there is none; paramErr for
 * a null file, pattern or out offset or an empty pattern; an open, read or
 * positioning error. buffer (may be null) and bufferSize give the pieces'
 * memory; without it the search takes its own. caseSensitive zero folds ASCII
 * A to Z. fsDataTooBigErr for a match beyond the 32-bit offset. */
OSErr FSpSearchFileContents(const FSSpec *file, const void *pattern, UInt32 patternLength,
                            void *buffer, UInt32 bufferSize, SInt32 caseSensitive,
                            UInt32 *outOffset);

#ifdef __cplusplus
}
#endif

#endif
