/* Finder comments of items, kept in their companions (the comment entry; a
 * comment the platform left as an extended attribute is read too). */
#ifndef VIGIL_PLATFORM_FILES_DESKTOP_COMMENTS_H
#define VIGIL_PLATFORM_FILES_DESKTOP_COMMENTS_H

#include "platform/core/result_codes.h"
#include "platform/files/file_manager_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Stores an item's comment (a Pascal string of Mac OS Roman); an empty or
 * absent one removes it. */
OSErr DTSetComment(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName,
                   ConstStr255Param comment);

/* An item's comment into a Str255: empty when it has none. */
OSErr FSpDTGetComment(const FSSpec *fileSpec, StringPtr comment);

#ifdef __cplusplus
}
#endif

#endif
