/* Questions about single items: busy, visible, a volume, a folder, an
 * application, the same item; flushing an open file; the launcher's
 * information of an item. */
#ifndef VIGIL_LIB_FILES_ITEM_TESTS_H
#define VIGIL_LIB_FILES_ITEM_TESTS_H

#include "platform/files/file_manager_types.h"
#include "platform/files/item_info.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Each answers 0 or the catalog query's error; the out-parameter (which must
 * not be null: -50) is written on success. */
OSErr FSpIsBusy(const FSSpec *fileSpec, Boolean *isBusy);
OSErr FSpIsVisible(const FSSpec *fileSpec, Boolean *isVisible);
OSErr FSpIsFolder(const FSSpec *fileSpec, Boolean *isFolder);
OSErr FSpIsApplication(const FSSpec *fileSpec, Boolean *isApplication);

/* 1 when the item's parent directory ID is 1 (the parent of a volume's root). */
Boolean FSpIsVolume(const FSSpec *fileSpec);

/* 1 when both triples name the same item (names compared ignoring case,
 * respecting diacritical marks). */
Boolean FSpIsEqual(const FSSpec *spec1, const FSSpec *spec2);

OSErr FSFlushFile(SInt16 refNum);

OSStatus LSCopyItemInfoForFSSpecCompat(const FSSpec *fileSpec, LSRequestedInfo whichInfo,
                                       LSItemInfoRecord *info);
OSStatus LSCopyItemInfoForRefCompat(const FSRef *ref, LSRequestedInfo whichInfo,
                                    LSItemInfoRecord *info);

#ifdef __cplusplus
}
#endif

#endif
