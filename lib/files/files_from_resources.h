/* Files built from resources of the running program (for example a template
 * placed in a standard folder), picture files, and finding a file of a given
 * type and creator in a standard folder. Results: 0, paramErr (-50), dupFNErr
 * (-48) for an existing file that may not be replaced, resNotFound (-192), or
 * the platform's error. */
#ifndef VIGIL_LIB_FILES_FILES_FROM_RESOURCES_H
#define VIGIL_LIB_FILES_FILES_FROM_RESOURCES_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Flags of BuildFileFromResourcesInSpecialFolder for an existing file. */
enum { kReplaceExistingFile = 1, kWriteOverExistingFile = 2 };

/* Writes 512 zero bytes and then the picture's data from the data fork's start,
 * making a 'PICT' file (creator 'ttxt') when it cannot be opened. */
OSErr FSpWritePictureFile(const FSSpec *file, Handle picture);

/* The first item of the standard folder on the system volume whose type and
 * creator match (0: any), into *outFile. */
OSErr FindSpecialFolderFile(OSType folderType, OSType fileType, OSType creator,
                            FSSpec *outFile);

/* Makes the file with the type and creator, its resource fork a copy of the
 * current resource file's (rType, rID) and its data fork one of (dType, dID);
 * a type of 0 leaves that fork out. An existing file is written over. */
OSErr FSpBuildFileFromResources(ResType rType, SInt16 rID, ResType dType, SInt16 dID,
                                UInt32 flags, OSType fileType, OSType creator,
                                const FSSpec *file);
/* The same in the standard folder of the volume (made when missing), named
 * name or, when name is null, after the resource-fork resource or else the
 * data-fork resource. */
OSErr BuildFileFromResourcesInSpecialFolder(ResType rType, SInt16 rID, ResType dType,
                                            SInt16 dID, UInt32 flags, OSType fileType,
                                            OSType creator, SInt16 vRefNum, OSType folderType,
                                            ConstStr255Param name);

#ifdef __cplusplus
}
#endif

#endif
