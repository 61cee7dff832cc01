/* Creating, renaming and deleting items. Companions go with their items; a
 * locked item (its owner may not write it) is neither renamed nor deleted
 * (fLckdErr), and a folder that still holds items is not deleted (fBsyErr). */
#ifndef VIGIL_PLATFORM_FILES_ITEM_CHANGES_H
#define VIGIL_PLATFORM_FILES_ITEM_CHANGES_H

#include "platform/core/result_codes.h"
#include "platform/files/file_manager_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Renames an item in its folder; dupFNErr when the new name is taken, bdNamErr
 * for a name that no item may have. */
OSErr HRename(SInt16 vRefNum, SInt32 dirID, ConstStr255Param oldName, ConstStr255Param newName);
OSErr FSpRename(const FSSpec *fileSpec, ConstStr255Param newName);
OSErr FSRenameUnicode(const FSRef *ref, UniCharCount nameLength, const UniChar *name,
                      TextEncoding textEncodingHint, FSRef *newRef);

OSErr HDelete(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName);
OSErr FSpDelete(const FSSpec *fileSpec);
OSErr FSDeleteObject(const FSRef *ref);

/* The item of a UTF-16 name in a folder; fnfErr when there is none. */
OSErr FSMakeFSRefUnicode(const FSRef *parentRef, UniCharCount nameLength, const UniChar *name,
                         TextEncoding textEncodingHint, FSRef *newRef);

/* Creates a file or folder of a UTF-16 name, with the catalog information that
 * whichInfo names (as FSSetCatalogInfo); dupFNErr when the name is taken. Each
 * output may be null. */
OSErr FSCreateFileUnicode(const FSRef *parentRef, UniCharCount nameLength, const UniChar *name,
                          FSCatalogInfoBitmap whichInfo, const FSCatalogInfo *catalogInfo,
                          FSRef *newRef, FSSpec *newSpec);
OSErr FSCreateDirectoryUnicode(const FSRef *parentRef, UniCharCount nameLength,
                               const UniChar *name, FSCatalogInfoBitmap whichInfo,
                               const FSCatalogInfo *catalogInfo, FSRef *newRef, FSSpec *newSpec,
                               UInt32 *newDirID);

#ifdef __cplusplus
}
#endif

#endif
