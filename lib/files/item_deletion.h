/* Deleting a folder with everything in it (under an idle routine that can stop
 * the work), disposing of an item by deleting it or, failing that, moving it to
 * the trash, moving items into their volume's trash, and deleting the invisible
 * items of a folder tree. Deletion never follows a symbolic link: a link is
 * removed, never what it points at, and the work never leaves the folder. */
#ifndef VIGIL_LIB_FILES_ITEM_DELETION_H
#define VIGIL_LIB_FILES_ITEM_DELETION_H

#include "platform/core/result_codes.h"
#include "platform/files/file_manager_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Called before every item is handled; a nonzero answer stops the deletion
 * where it stands and becomes its result. */
typedef OSErr (*FSDeleteIdleProcPtr)(void *idleValue);

/* dirNFErr (-120) when the item is not a folder. Locked items are unlocked and deleted. */
OSErr FSpDeleteFolderContents(const FSSpec *folder, FSDeleteIdleProcPtr idleProc, void *idleValue);
OSErr FSpDeleteFolder(const FSSpec *folder, FSDeleteIdleProcPtr idleProc, void *idleValue);
/* Deletes the item; when that fails (other than by the idle routine's stop),
 * moves it to the trash. */
OSErr FSpTrashItem(const FSSpec *item);
OSErr FSpTrashItemWithIdle(const FSSpec *item, FSDeleteIdleProcPtr idleProc, void *idleValue);
/* An item whose name the trash has already is first renamed in its folder to a
 * name free in both ("Report#1"). */
OSErr FSpMoveToTrash(const FSSpec *item);
/* A name the trash has already gets a numbered name in the trash; the item's
 * own name is kept in the trash's record of where it came from. outRef may be null. */
OSErr FSMoveToTrash(const FSRef *ref, FSRef *outRef);
/* Deletes every invisible item at or below a folder (or the item itself when it
 * is an invisible file); the folder itself stays. */
OSErr FSRefDeleteInvisibles(const FSRef *ref);

#ifdef __cplusplus
}
#endif

#endif
