/* Changing what the catalog records of an item: Finder information, dates and
 * the lock. What POSIX has no place for goes to the item's companion file. */
#ifndef VIGIL_PLATFORM_FILES_CATALOG_CHANGES_H
#define VIGIL_PLATFORM_FILES_CATALOG_CHANGES_H

#include "platform/core/result_codes.h"
#include "platform/files/file_manager_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Stores the Finder information (ioFlFndrInfo and ioFlXFndrInfo, or the folder
 * forms) and the creation, modification and backup dates of the item named by
 * ioVRefNum, ioDirID and ioNamePtr (an empty or absent name names the folder). */
OSErr PBSetCatInfoSync(CInfoPBPtr paramBlock);

/* Stores the parts of catalogInfo that whichInfo names: kFSCatInfoNodeFlags
 * (the lock), kFSCatInfoCreateDate, kFSCatInfoContentMod, kFSCatInfoBackupDate,
 * kFSCatInfoFinderInfo, kFSCatInfoFinderXInfo. */
OSErr FSSetCatalogInfo(const FSRef *ref, FSCatalogInfoBitmap whichInfo,
                       const FSCatalogInfo *catalogInfo);

/* A file's Finder information; folders answer fnfErr, as they have none of
 * this form. */
OSErr HGetFInfo(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, FInfo *fndrInfo);
OSErr HSetFInfo(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, const FInfo *fndrInfo);
OSErr FSpGetFInfo(const FSSpec *fileSpec, FInfo *fndrInfo);
OSErr FSpSetFInfo(const FSSpec *fileSpec, const FInfo *fndrInfo);

/* Locking clears every write bit of the item's mode; unlocking sets the
 * owner's again. */
OSErr HSetFLock(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName);
OSErr HRstFLock(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName);
OSErr FSpSetFLock(const FSSpec *fileSpec);
OSErr FSpRstFLock(const FSSpec *fileSpec);

#ifdef __cplusplus
}
#endif

#endif
