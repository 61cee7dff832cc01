/* Reading and writing open forks: the classic calls on file reference numbers
 * (FSRead, FSWrite, the mark, the end of file, the parameter-block transfers,
 * synchronous and asynchronous) and the fork calls opened by file reference
 * with 64-bit positions and sizes. A data fork is the file itself; a resource
 * fork is the resource-fork entry of the item's companion, kept in memory while
 * it is open and written back to the companion, atomically, when it is flushed
 * or closed. */
#ifndef VIGIL_PLATFORM_FILES_FORK_IO_H
#define VIGIL_PLATFORM_FILES_FORK_IO_H

#include "platform/core/result_codes.h"
#include "platform/files/file_manager_types.h"
#include "platform/files/open_forks.h"
#include "platform/files/volumes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Position modes (the low two bits) and the caching hints combined with them. */
enum {
  fsAtMark = 0,
  fsFromStart = 1,
  fsFromLEOF = 2,
  fsFromMark = 3,
  pleaseCacheMask = 0x0010,
  noCacheMask = 0x0020,
  rdVerifyMask = 0x0040,
  newLineMask = 0x0080, /* PBRead: stop after the byte in the mode's high byte */
  kFSPositionModeMask = 0x0003
};

/* A read or write of a parameter block is running while ioResult is positive. */
enum { kParamBlockBusy = 1 };

typedef SInt16 FSIORefNum;
typedef UInt16 FSAllocationFlags;
enum { kFSAllocDefaultFlags = 0, kFSAllocAllOrNothingMask = 0x0001, kFSAllocContiguousMask = 0x0002 };

/* The completion routine of an asynchronous transfer, called on the thread that
 * ran it once ioResult holds the answer. */
union ParamBlockRec;
typedef void (*IOCompletionProcPtr)(union ParamBlockRec *paramBlock);

#pragma pack(push, 2)
typedef struct IOParam {
  VIGIL_PARAM_BLOCK_HEADER
  VIGIL_IO_PARAM_FIELDS
} IOParam;

typedef union ParamBlockRec {
  IOParam ioParam;
} ParamBlockRec;
typedef ParamBlockRec *ParmBlkPtr;
#pragma pack(pop)

OSErr HOpenRF(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, SInt8 permission,
              SInt16 *refNum);
OSErr FSpOpenRF(const FSSpec *fileSpec, SInt8 permission, SInt16 *refNum);

/* *count in: bytes wanted; out: bytes moved. eofErr when the end of the fork
 * came first. */
OSErr FSRead(SInt16 refNum, SInt32 *count, void *buffPtr);
OSErr FSWrite(SInt16 refNum, SInt32 *count, const void *buffPtr);
OSErr GetFPos(SInt16 refNum, SInt32 *filePos);
/* A mark past the end moves to the end and answers eofErr; before the start, posErr. */
OSErr SetFPos(SInt16 refNum, SInt16 posMode, SInt32 posOff);
OSErr GetEOF(SInt16 refNum, SInt32 *logEOF);
OSErr SetEOF(SInt16 refNum, SInt32 logEOF);
/* Reserves *count more bytes of disk space after the end; *count gets what was reserved. */
OSErr Allocate(SInt16 refNum, SInt32 *count);

OSErr PBReadSync(ParmBlkPtr paramBlock);
OSErr PBWriteSync(ParmBlkPtr paramBlock);
/* Start the transfer and answer at once: ioResult stays kParamBlockBusy until
 * it is done. */
OSErr PBReadAsync(ParmBlkPtr paramBlock);
OSErr PBWriteAsync(ParmBlkPtr paramBlock);

/* The fork names: the data fork's is empty, the resource fork's "RESOURCE_FORK". */
OSErr FSGetDataForkName(HFSUniStr255 *dataForkName);
OSErr FSGetResourceForkName(HFSUniStr255 *resourceForkName);

/* errFSForkNotFound for a fork name that is neither. */
OSErr FSOpenFork(const FSRef *ref, UniCharCount forkNameLength, const UniChar *forkName,
                 SInt8 permissions, FSIORefNum *forkRefNum);
OSErr FSReadFork(FSIORefNum forkRefNum, UInt16 positionMode, SInt64 positionOffset,
                 ByteCount requestCount, void *buffer, ByteCount *actualCount);
/* A write positioned past the end lengthens the fork. */
OSErr FSWriteFork(FSIORefNum forkRefNum, UInt16 positionMode, SInt64 positionOffset,
                  ByteCount requestCount, const void *buffer, ByteCount *actualCount);
OSErr FSGetForkPosition(FSIORefNum forkRefNum, SInt64 *position);
OSErr FSSetForkPosition(FSIORefNum forkRefNum, UInt16 positionMode, SInt64 positionOffset);
OSErr FSGetForkSize(FSIORefNum forkRefNum, SInt64 *forkSize);
OSErr FSSetForkSize(FSIORefNum forkRefNum, UInt16 positionMode, SInt64 positionOffset);
OSErr FSAllocateFork(FSIORefNum forkRefNum, FSAllocationFlags flags, UInt16 positionMode,
                     SInt64 positionOffset, UInt64 requestCount, UInt64 *actualCount);
OSErr FSFlushFork(FSIORefNum forkRefNum);
OSErr FSCloseFork(FSIORefNum forkRefNum);

#ifdef __cplusplus
}
#endif

#endif
