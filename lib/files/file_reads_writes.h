/* Reading and writing an open file's data fork with a caching hint, letting
 * other work run while a transfer is under way, and reading up to a delimiter
 * byte or up to a piece of text. Counts go in and out through 32-bit
 * variables; the answers are the platform's result codes. */
#ifndef VIGIL_LIB_FILES_FILE_READS_WRITES_H
#define VIGIL_LIB_FILES_FILE_READS_WRITES_H

#include "platform/files/fork_io.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Called while an asynchronous write of FSWriteWithOptions runs; both start
 * null and are set by the library's callers. */
typedef void (*FSGiveTimeProcPtr)(ParmBlkPtr paramBlock, void *context);
extern FSGiveTimeProcPtr gFSGiveTimeProc;
extern void *gFSGiveTimeContextPtr;

/* The idle routine of the yielding transfers, with the caller's value. */
typedef void (*FSTransferIdleProcPtr)(void *idleValue);

enum {
  kFSTransferPleaseCache = 0x01, /* the please-cache hint instead of do-not-cache */
  kFSWriteSynchronous = 0x02,    /* FSWriteWithOptions: never asynchronously */
  kFSTransferYieldThreads = 0x04,
  kFSTransferRunEvents = 0x08
};

/* At the mark, with the do-not-cache hint. */
OSErr FSReadDontCache(SInt16 refNum, SInt32 *count, void *buffer);
OSErr FSWriteDontCache(SInt16 refNum, SInt32 *count, const void *data);
OSErr FSWriteWithOptions(UInt32 flags, SInt16 refNum, SInt32 count, const void *data,
                         SInt32 *outWritten);
/* The idle routine runs at most once every 10 ticks while the transfer is pending. */
OSErr FSReadYield(SInt16 refNum, SInt16 positionMode, SInt32 positionOffset, SInt32 count,
                  SInt32 *outRead, UInt32 flags, void *buffer, FSTransferIdleProcPtr idleProc,
                  void *idleValue);
OSErr FSWriteYield(SInt16 refNum, SInt16 positionMode, SInt32 positionOffset, SInt32 count,
                   UInt32 flags, const void *data, FSTransferIdleProcPtr idleProc,
                   void *idleValue);

/* Reads up to *count bytes; found: *count is the bytes before the delimiter and
 * the mark lies just after it. Not found: *count is 0 and the mark stays after
 * the bytes read (eofErr at the end of the file). */
OSErr FSReadUntilDelimiter(SInt16 refNum, void *buffer, SInt32 *count, char delimiter,
                           Boolean *found);
/* Reads pieces of *count bytes until the pattern is seen, also across pieces;
 * found: the mark lies just after it and *count is the bytes of the buffer up
 * to the match's end. Not found: the mark goes back, *count is 0 and the
 * answer is eofErr (paramErr when *count cannot hold the pattern). */
OSErr FSReadUntilText(SInt16 refNum, void *buffer, SInt32 *count, const void *pattern,
                      SInt32 patternLength, Boolean *found);

#ifdef __cplusplus
}
#endif

#endif
