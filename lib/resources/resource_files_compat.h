/* Presence tests and counts, the icon resource of an application, detaching
 * system-extension code, resource files opened and created by file reference,
 * and emptying a file's resource fork. */
#ifndef VIGIL_LIB_RESOURCES_RESOURCE_FILES_COMPAT_H
#define VIGIL_LIB_RESOURCES_RESOURCE_FILES_COMPAT_H

#include "platform/core/base_types.h"
#include "platform/files/file_manager_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when the current file has (type, id), else 0. */
Boolean DoesResourceExist(ResType type, SInt16 id);
/* 1 when the file has (type, id); 0 also when its resource fork cannot be opened. */
Boolean FSpDoesResourceExist(const FSSpec *file, ResType type, SInt16 id);
/* The number of resources of the type in the file: 0, paramErr or the open's error. */
OSErr FSpCountResourceOfType(const FSSpec *file, ResType type, SInt16 *outCount);

/* The ID of the file's 'FREF' resource whose data begins with the file type
 * (outID may be null): 0, resNotFound, or the open's error. The second form
 * asks the running application's file for the type 'APPL'. */
OSErr FSpFindTypedIconResourceID(const FSSpec *file, OSType fileType, SInt16 *outID);
OSErr FindApplicationIconResourceID(SInt16 *outID);

/* Detaches and locks every 'INIT' resource of the current file: 0 or resNotFound. */
OSErr DetachINIT(void);

/* 1 when the Resource Manager takes file references. */
Boolean HasResourceManagerHFSPlusSupport(void);
/* Creates a file and its resource fork by parent reference and Unicode name;
 * answers the Resource Manager's error. */
OSErr FSCreateResFileCompat(const FSRef *parentRef, UniCharCount nameLength,
                            const UniChar *name, FSCatalogInfoBitmap whichInfo,
                            const FSCatalogInfo *catalogInfo, FSRef *outRef, FSSpec *outSpec);
/* Opens a resource file by reference; *outRefNum receives its number. */
OSErr FSOpenResFileCompat(const FSRef *ref, SInt8 permission, SInt16 *outRefNum);

/* Empties the file's resource fork. */
OSErr FSpRemoveResourceFork(const FSSpec *file);
OSErr FSRemoveResourceFork(const FSRef *ref);

#ifdef __cplusplus
}
#endif

#endif
