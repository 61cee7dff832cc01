/* Reading and changing what the file manager application shows of an item:
 * Finder information, dates, lock, name and comment; redrawing the folder
 * that holds it; the parent folder; the lengths of a file's forks; and a walk
 * over a folder's items that tolerates the callback's changes. */
#ifndef VIGIL_LIB_FILES_FINDER_INFO_H
#define VIGIL_LIB_FILES_FINDER_INFO_H

#include "platform/files/file_manager_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* FSChangeFinderInfo flags */
enum {
  kFinderInfoKeepInitedFlag = 1, /* keep 0x0100 (has been inited) from the info given */
  kFinderInfoSetLocation = 2,    /* store the location too */
  kFinderInfoKeepDates = 4       /* leave the dates as they are */
};

OSErr FSRefGetParentFolder(const FSRef *ref, FSRef *parentRef);
/* The triple of the folder holding an item; -120 when that is not a folder. */
OSErr FSpGetParentFolder(const FSSpec *item, FSSpec *parentFolder);

/* Sets a folder's modification date to now (one second later when it already
 * holds now) so that the file manager redraws it; flushes the volume with
 * flush. Directory ID 1 does nothing. The name is not read. */
OSErr FSRefreshFinderDisplay(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, Boolean flush);
/* The same for the folder holding an item. */
OSErr FSpRefreshFinderDisplay(const FSSpec *item, Boolean flush);

/* Calls proc for every item of a folder in index order; proc may delete,
 * rename or move the item it gets. A non-zero answer of proc ends the walk. */
typedef OSErr (*FSpProcessFolderContentsProc)(const FSSpec *item, void *userData);
OSErr FSpProcessFolderContents(const FSSpec *folder, void *userData,
                               FSpProcessFolderContentsProc proc);

/* Type and creator (0: keep); -1302 for a folder. */
OSErr FSpChangeTypeCreator(const FSSpec *file, OSType fileType, OSType creator, Boolean refresh);
/* Sets (set non-zero) or clears the Finder flags of flagMask. */
OSErr FSpChangeFinderFlags(const FSSpec *item, Boolean set, UInt16 flagMask, Boolean refresh);
OSErr FSpChangeLockState(const FSSpec *file, Boolean lock, Boolean refresh);
/* Creation and modification dates (0: keep), clock counts. */
OSErr FSpChangeDate(const FSSpec *item, UInt32 creationDate, UInt32 modificationDate,
                    Boolean refresh);
/* Renames an item; outNewSpec (may be null) gets its new triple. */
OSErr FSpChangeName(const FSSpec *item, ConstStr255Param newName, Boolean refresh,
                    FSSpec *outNewSpec);
OSErr HChangeName(SInt16 vRefNum, SInt32 dirID, ConstStr255Param oldName,
                  ConstStr255Param newName, Boolean refresh);

/* Each output may be null. */
OSErr FSpGetFinderInfo(const FSSpec *item, FInfo *finderInfo, UInt32 *creationDate,
                       UInt32 *modificationDate, StringPtr comment);
OSErr FSChangeFinderInfo(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, SInt16 flags,
                         const FInfo *finderInfo, UInt32 creationDate, UInt32 modificationDate,
                         ConstStr255Param comment);
OSErr FSpChangeFinderInfo(const FSSpec *item, SInt16 flags, const FInfo *finderInfo,
                          UInt32 creationDate, UInt32 modificationDate, ConstStr255Param comment);

/* The logical lengths of a file's forks; each output may be null. */
OSErr FSpGetFileForkSize(const FSSpec *file, SInt32 *dataLength, SInt32 *resourceLength);

#ifdef __cplusplus
}
#endif

#endif
