/* Creating files and folders by triple or by volume, folder and name. A file
 * gets its type and creator at once; a name that is taken answers dupFNErr. */
#ifndef VIGIL_PLATFORM_FILES_ITEM_CREATION_H
#define VIGIL_PLATFORM_FILES_ITEM_CREATION_H

#include "platform/core/result_codes.h"
#include "platform/files/file_manager_types.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { smSystemScript = -1, smCurrentScript = -2 };

/* The script code names the name's script; names here are always Unicode on
 * disk, so it is not kept. */
OSErr FSpCreate(const FSSpec *fileSpec, OSType creator, OSType fileType, ScriptCode scriptTag);
OSErr HCreate(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, OSType creator,
              OSType fileType);
OSErr FSpDirCreate(const FSSpec *fileSpec, ScriptCode scriptTag, SInt32 *createdDirID);
OSErr DirCreate(SInt16 vRefNum, SInt32 parentDirID, ConstStr255Param directoryName,
                SInt32 *createdDirID);

#ifdef __cplusplus
}
#endif

#endif
