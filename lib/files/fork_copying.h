/* A file's forks as whole blocks of bytes: copying a fork (or both forks and
 * the Finder information) to another file, appending one data fork to another,
 * padding a data fork, reading a fork or a range of it into a new block, and
 * writing bytes into a fork at an offset; with the small item tests they use. */
#ifndef VIGIL_LIB_FILES_FORK_COPYING_H
#define VIGIL_LIB_FILES_FORK_COPYING_H

#include "platform/core/result_codes.h"
#include "platform/files/file_manager_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 0 when the item exists, else the catalog's error (fnfErr when it does not). */
OSErr FSpExists(const FSSpec *file);
OSErr HExists(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name);
/* name16: a count unit followed by the units (may be null: the folder itself). */
OSErr FSExists(SInt16 vRefNum, SInt32 dirID, const UniChar *name16);
OSErr FSMakeFSRef(SInt16 vRefNum, SInt32 dirID, const UniChar *name16, FSRef *outRef);
Boolean HasHFSPlusAPIs(void);
/* fnfErr for a folder. */
OSErr FSpGetTypeAndCreator(const FSSpec *file, OSType *outType, OSType *outCreator);
OSErr FSpIsLocked(const FSSpec *file, Boolean *outLocked);

/* The copies leave the destination either complete or as it was. A missing
 * destination is made with the source's type and creator; an existing one keeps
 * its bytes beyond the source fork's length. */
OSErr FSpCopyFileResourceAndDataFork(const FSSpec *source, const FSSpec *destination);
OSErr FSpCopyFileResourceFork(const FSSpec *source, const FSSpec *destination);
OSErr FSpCopyFileDataFork(const FSSpec *source, const FSSpec *destination);
/* Note the order: destination first. On failure the destination keeps its length. */
OSErr FSpAppendFileDataFork(const FSSpec *destination, const FSSpec *source);
/* multiple: a power of two. */
OSErr FSpPadFileDataFork(const FSSpec *file, UInt32 multiple);

/* A new block of temporary memory (the caller's to dispose of) with the bytes
 * from offset up to the end position (0: the fork's end). eofErr for an offset
 * beyond the end position. */
OSErr FSpReadDataFork(const FSSpec *file, UInt32 offset, UInt32 end, Handle *outHandle);
OSErr FSpReadResourceFork(const FSSpec *file, UInt32 offset, UInt32 end, Handle *outHandle);
OSErr FSReadDataFork(const FSRef *ref, SInt64 offset, SInt64 end, Handle *outHandle);

/* Writes at min(offset, the fork's length); the fork is not shortened. A missing
 * file is created ('TEXT', creator 'MPS '). */
OSErr FSpWriteDataFork(const FSSpec *file, UInt32 offset, const void *data, UInt32 count);
OSErr FSpWriteResourceFork(const FSSpec *file, UInt32 offset, const void *data, UInt32 count);
/* Writes at min(offset, size); the fork then ends with the written bytes. */
OSErr FSWriteDataFork(const FSRef *ref, SInt64 offset, const void *data, SInt64 count);

#ifdef __cplusplus
}
#endif

#endif
