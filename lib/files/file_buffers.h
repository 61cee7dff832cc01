/* Routines for code that streams file data: a copy buffer sized to the memory
 * at hand, copying and skipping bytes of open forks, moving a file's tail to
 * open or close a gap, converting a file's line endings, formatted printing
 * into a file, a volume's device path and bridges to the C library's streams. */
#ifndef VIGIL_LIB_FILES_FILE_BUFFERS_H
#define VIGIL_LIB_FILES_FILE_BUFFERS_H

#include <stdio.h>

#include "platform/core/result_codes.h"
#include "platform/files/file_manager_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The block to release when the caller's own buffer is used. */
#define kFSFileBufferCallerMarker ((Handle)(-1))

/* A buffer of about wantedSize bytes (4 KiB multiples, at most 16 MiB) from
 * temporary memory, halved until one can be had, else the caller's buffer;
 * memFullErr when neither. `unused` is not read. Each out may be null. */
OSErr FSCreateFileBuffer(Size wantedSize, void *unused, void *callerBuffer, Size callerSize,
                         Handle *outToRelease, void **outBuffer, Size *outSize);
OSErr FSDeleteFileBuffer(Handle toRelease);

/* Copies count bytes from the source fork's mark to the destination's. */
OSErr FSCopyForkData(SInt16 sourceFork, SInt16 destinationFork, SInt64 count, void *buffer,
                     UInt32 bufferSize);
/* Consumes count bytes of the fork, keeping the first bufferSize of them. */
OSErr FSReadForkSkip(SInt16 fork, UInt16 positionMode, SInt64 offset, UInt32 count,
                     UInt32 bufferSize, void *buffer, UInt32 *outActual);
/* Moves everything from offset to the end of the file by shift bytes (a
 * positive shift opens a gap, a negative one closes one before offset). When a
 * write fails part way, the file is put back as it was. `unused` is not read. */
OSErr FSShiftData(void *unused, SInt16 file, SInt32 offset, SInt32 shift);
/* type: kLineEndingCR, kLineEndingCRLF or kLineEndingLF. */
OSErr FSChangeLineEndings(const FSRef *ref, SInt32 type);
OSErr FSpChangeLineEndings(const FSSpec *file, SInt32 type);
/* Writes the formatted text at the file's mark; -1 for the file -1 or a null format. */
OSErr FSPrintF(SInt16 file, const char *format, ...);
/* "/dev/NAME" of a volume's device; ioErr when the volume has none. */
OSErr FSGetVolumeUnixDevNode(SInt16 volume, char *buffer);

/* 0 when exactly count bytes moved, else -1. */
OSErr FRead(FILE *stream, Size count, void *buffer);
OSErr FWrite(FILE *stream, Size count, const void *data);
FILE *FSp_fopen_compat(const FSSpec *file, const char *mode);

#ifdef __cplusplus
}
#endif

#endif
