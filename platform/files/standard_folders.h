/* Standard folders of a volume: its trash (the freedesktop.org trash's files/
 * folder) and the temporary items folder ($TMPDIR, else /tmp). */
#ifndef VIGIL_PLATFORM_FILES_SPECIAL_FOLDERS_H
#define VIGIL_PLATFORM_FILES_SPECIAL_FOLDERS_H

#include "platform/core/result_codes.h"
#include "platform/files/file_manager_types.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  kOnSystemDisk = -32768,
  kTrashFolderType = 0x74727368,         /* 'trsh' */
  kTemporaryFolderType = 0x74656D70,     /* 'temp' */
  kCreateFolder = 1,
  kDontCreateFolder = 0
};

/* The volume and directory ID of a standard folder; fnfErr when it does not
 * exist and createFolder is false, or for a folder type this platform has not. */
OSErr FindFolder(SInt16 vRefNum, OSType folderType, Boolean createFolder, SInt16 *foundVRefNum,
                 SInt32 *foundDirID);

#ifdef __cplusplus
}
#endif

#endif
