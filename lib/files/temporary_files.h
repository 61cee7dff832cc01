/* Uniquely named temporary files in a volume's temporary-items folder, clearing
 * away those an application left there, and creating folders (one, or a chain
 * of nested ones) that answer their directory ID also when they exist already.
 * Files are created exclusively: a name that is taken, by anything (a planted
 * symbolic link too), moves on to the next number. */
#ifndef VIGIL_LIB_FILES_TEMPORARY_FILES_H
#define VIGIL_LIB_FILES_TEMPORARY_FILES_H

#include "platform/core/result_codes.h"
#include "platform/files/file_manager_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* "CCCC-Temp-XXXXXXXX": the creator (0: this process's) and a hexadecimal
 * number from the clock; a resource file of type 'Temp'. */
OSErr CreateTempFileOnVolume(SInt16 vRefNum, OSType creator, FSSpec *outFile);
/* Deletes the files of the temporary-items folder whose names begin with the
 * creator's four characters (case significant). */
OSErr DeleteAllTempFilesOnVolume(SInt16 vRefNum, OSType creator);

enum { kHCreateTempFileReservedFlag = 0x01 };
/* "PREFIX-temp-N" (or "temp-N" without a prefix), N from the tick count.
 * paramErr when flag bit 0 is set or an out-parameter is null. */
OSErr HCreateTempFile(SInt16 vRefNum, SInt32 dirID, ConstStr255Param prefix, UInt32 flags,
                      SInt16 *outVRefNum, SInt32 *outDirID, StringPtr outName);
OSErr FSpCreateTempFile(SInt16 vRefNum, SInt32 dirID, ConstStr255Param prefix, UInt32 flags,
                        FSSpec *outFile);
OSErr FSCreateTempFile(SInt16 vRefNum, SInt32 dirID, ConstStr255Param prefix, UInt32 flags,
                       FSRef *outRef);

/* A folder that exists already answers 0 and its directory ID. */
OSErr FSCreateFolder(SInt16 vRefNum, SInt32 parentDirID, ConstStr255Param name, SInt32 *outDirID);
/* count Pascal-string names follow; each folder is made in the one before. */
OSErr FSCreateSubFolders(SInt16 vRefNum, SInt32 parentDirID, SInt32 *outDirID, UInt32 count, ...);
/* The triple of a folder: its volume, its parent's directory ID and its name. */
OSErr FSMakeFolderFSSpec(SInt16 vRefNum, SInt32 dirID, FSSpec *outFolder);

#ifdef __cplusplus
}
#endif

#endif
