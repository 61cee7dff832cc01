/* Naming and creating items by file reference: files, folders and chains of
 * folders from names given as platform strings or UTF-8, reading and changing
 * names, free names in a folder, the trash test and POSIX paths to references
 * without resolving aliases. */
#ifndef VIGIL_LIB_FILES_NAMING_H
#define VIGIL_LIB_FILES_NAMING_H

#include "platform/files/file_manager_types.h"
#include "platform/text/cf_string.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Room for a name read back as UTF-8, without its terminating zero. */
enum { kFSRefNameUTF8Capacity = 1530 };

/* Creates an item under a folder; -6705 for a missing argument, -6743 for a
 * name longer than 255 UTF-16 units. catalogInfo may be null. The parent and
 * the output may be the same record. */
OSErr FSRefCreateFile(const FSRef *parentRef, CFStringRef name, FSCatalogInfoBitmap whichInfo,
                      const FSCatalogInfo *catalogInfo, FSRef *outRef);
OSErr FSRefCreateFolder(const FSRef *parentRef, CFStringRef name, FSCatalogInfoBitmap whichInfo,
                        const FSCatalogInfo *catalogInfo, FSRef *outRef, UInt32 *outDirID);

/* Makes every missing folder of a '/'-separated relative path under startRef
 * (null: the root "/"); existing folders and aliases to folders are used as
 * they are. -6704 for an empty path, -1407 for a component that is not a
 * folder. outRef (may be null) gets the last folder. */
OSErr FSRefCreateFolderPath(const FSRef *startRef, CFStringRef path, FSCatalogInfoBitmap whichInfo,
                            const FSCatalogInfo *catalogInfo, FSRef *outRef);

/* The item's name as a new string the caller releases; -6728 when none can be made. */
OSErr FSRefCopyName(const FSRef *ref, CFMutableStringRef *outName);
OSErr FSRefSetName(const FSRef *ref, CFStringRef newName, FSRef *outNewRef);

/* The name as UTF-8 into kFSRefNameUTF8Capacity + 1 bytes, terminated; the byte
 * count (may be null) without the zero. */
OSErr FSRefGetNameUTF8(const FSRef *ref, char *buffer, UInt32 *outLength);
/* A UTF-8 name of length bytes, or -1: up to its terminating zero. */
OSErr FSRefSetNameUTF8(const FSRef *ref, const char *name, SInt32 length, FSRef *outNewRef);
OSErr FSRefMakeFSRefUTF8(const FSRef *parentRef, const char *name, SInt32 length, FSRef *outRef);

/* A name free in the item's folder: the proposed one (null: the item's own),
 * else base#2.ext, base#3.ext... within 255 units. */
OSErr FSRefMakeUniqueName(const FSRef *ref, const HFSUniStr255 *proposedName,
                          HFSUniStr255 *outName);

/* Whether an item lies in its volume's trash (the trash folder itself does not). */
OSErr FSRefIsInTrash(const FSRef *ref, Boolean *inTrash);
/* Whether a folder is the volume's trash or lies in it. */
OSErr FSIsInTrash(SInt16 vRefNum, SInt32 dirID, Boolean *inTrash);

/* The reference of the item at a POSIX path, an alias file at the path left
 * unresolved; 0 or -6727. */
OSErr FSPathCFStringToFSRef(CFStringRef path, FSRef *outRef);

#ifdef __cplusplus
}
#endif

#endif
