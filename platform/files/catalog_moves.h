/* Moving an item to another folder of the same volume under its own name. The
 * item's companion goes with it; dupFNErr when the folder has an item of that
 * name, badMovErr for another volume or a folder moved into itself. Moving into
 * a trash folder records where the item came from, so that desktop file
 * managers can put it back. */
#ifndef VIGIL_PLATFORM_FILES_CATALOG_MOVES_H
#define VIGIL_PLATFORM_FILES_CATALOG_MOVES_H

#include "platform/core/result_codes.h"
#include "platform/files/file_manager_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* newName names the destination folder inside newDirID (null or empty: newDirID itself). */
OSErr CatMove(SInt16 vRefNum, SInt32 dirID, ConstStr255Param oldName, SInt32 newDirID,
              ConstStr255Param newName);
/* dest is the triple of the destination folder. */
OSErr FSpCatMove(const FSSpec *source, const FSSpec *dest);
/* newRef (may be null) gets the item's reference in its new place. */
OSErr FSMoveObject(const FSRef *ref, const FSRef *destDirectory, FSRef *newRef);

#ifdef __cplusplus
}
#endif

#endif
