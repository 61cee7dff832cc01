/* Names, removal, renumbering and copying of resources. Results: 0,
 * resNotFound (-192), paramErr (-50) for a missing file, fLckdErr (-45) for a
 * locked file that may not be unlocked, openErr (-23) for an open that answered
 * no file without an error, or the Resource Manager's and File Manager's errors. */
#ifndef VIGIL_LIB_RESOURCES_RESOURCE_EDITING_H
#define VIGIL_LIB_RESOURCES_RESOURCE_EDITING_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The name of (type, id) in the current file, or in the chain. */
OSErr Get1ResourceName(ResType type, SInt16 id, Str255 outName);
OSErr GetResourceNameByTypeAndID(ResType type, SInt16 id, Str255 outName);

/* Removes (type, id), found in the chain or in the current file, and writes the
 * current file's changes. */
OSErr RemoveResourceByTypeAndID(ResType type, SInt16 id);
OSErr Delete1Resource(ResType type, SInt16 id);
OSErr FSpDelete1Resource(const FSSpec *file, ResType type, SInt16 id);

/* Removes every resource of the type from the file, unlocking a locked file
 * first when unlockIfLocked is 1; *outCount (may be null) receives the number
 * removed. Answers the error of the last step performed. */
OSErr FSpDeleteAllResourcesOfType(const FSSpec *file, ResType type, Boolean unlockIfLocked,
                                  UInt32 *outCount);

/* Gives the file's (oldType, oldID) the new type and ID, keeping its name. */
OSErr FSpChangeResourceTypeAndID(const FSSpec *file, ResType oldType, SInt16 oldID,
                                 ResType newType, SInt16 newID);

/* Copies every resource of the source file to the destination file, with its
 * name and attributes, replacing resources of the same type and ID there. */
OSErr CopyFileResources(SInt16 sourceRefNum, SInt16 destinationRefNum);
/* Copies the handle's data as (type, id, name, attributes) into the destination
 * file; the caller's handle is left as it is. */
OSErr Copy1FileResource(Handle data, ResType type, SInt16 id, ConstStr255Param name,
                        SInt16 attributes, SInt16 destinationRefNum);

#ifdef __cplusplus
}
#endif

#endif
