/* Unique names for the classic file interfaces, where an item is named by a
 * volume, a parent directory ID and a name: the first variant of a wanted name
 * ("name#1", "name#2"... or "base#1.ext" where extensions are kept) that is free
 * in a folder, and in a second one for a move or copy; renaming an item to such
 * a variant, and creating a file under one. A name is only tested, never
 * reserved, except by the routines that create the file. */
#ifndef VIGIL_LIB_FILES_UNIQUE_NAMES_H
#define VIGIL_LIB_FILES_UNIQUE_NAMES_H

#include "platform/files/file_manager_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Replaces the item's name by its first variant free in the item's own folder
 * and, when destFolder is given, in that folder too (names of at most 31 bytes).
 * 0; -50 for a null item; -120 when the destination is not a folder. */
OSErr FSpMakeNameUnique(FSSpec *fileSpec, const FSSpec *destFolder);
/* The same; a nonzero skipOwnFolder tests the destination only (-50 without one). */
OSErr FSpMakeNameUniqueWithOptions(FSSpec *fileSpec, const FSSpec *destFolder,
                                   Boolean skipOwnFolder);
/* Renames an item to the first variant of newName (null: its own name) free in
 * its folder and destFolder; the triple's name follows. */
OSErr FSpRenameUniquely(FSSpec *fileSpec, const FSSpec *destFolder, ConstStr255Param newName);
/* When the named item exists, replaces the triple's name by the first free variant. */
OSErr MakeFilenameUnique(FSSpec *fileSpec);

/* The first variant of a name free in a folder and, when both alternate values
 * are given, in the alternate folder (only there with onlyAlternate), at most
 * maxLength (up to 255) bytes, keeping an extension after the number. */
OSErr HMakeUniqueName(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, SInt16 altVRefNum,
                      SInt32 altDirID, Boolean onlyAlternate, UInt32 maxLength,
                      StringPtr outName);
/* The same for 16-bit names of up to 255 units. */
OSErr FSMakeUniqueName(SInt16 vRefNum, SInt32 dirID, const HFSUniStr255 *name,
                       SInt16 altVRefNum, SInt32 altDirID, Boolean onlyAlternate,
                       HFSUniStr255 *outName);

/* Create a file under the first free variant of a name. outRef and outSpec may be null. */
OSErr HCreateUniqueFile(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name,
                        FSCatalogInfoBitmap whichInfo, const FSCatalogInfo *catalogInfo,
                        FSRef *outRef, FSSpec *outSpec);
OSErr FSCreateUniqueFile(SInt16 vRefNum, SInt32 dirID, const HFSUniStr255 *name,
                         FSCatalogInfoBitmap whichInfo, const FSCatalogInfo *catalogInfo,
                         FSRef *outRef, FSSpec *outSpec);
/* The same in a volume's standard folder of the given type, made when missing. */
OSErr HCreateUniqueSpecialFolderFile(SInt16 vRefNum, OSType folderType, ConstStr255Param name,
                                     FSCatalogInfoBitmap whichInfo,
                                     const FSCatalogInfo *catalogInfo, FSRef *outRef,
                                     FSSpec *outSpec);
OSErr FSCreateUniqueSpecialFolderFile(SInt16 vRefNum, OSType folderType,
                                      const HFSUniStr255 *name, FSCatalogInfoBitmap whichInfo,
                                      const FSCatalogInfo *catalogInfo, FSRef *outRef,
                                      FSSpec *outSpec);

#ifdef __cplusplus
}
#endif

#endif
