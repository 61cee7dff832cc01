/* Open forks: file reference numbers (small positive numbers, never 0 or -1)
 * for data forks opened as files, with the file control block query. */
#ifndef VIGIL_PLATFORM_FILES_OPEN_FORKS_H
#define VIGIL_PLATFORM_FILES_OPEN_FORKS_H

#include "platform/core/result_codes.h"
#include "platform/files/file_manager_types.h"
#include "platform/files/volumes.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { fsCurPerm = 0, fsRdPerm = 1, fsWrPerm = 2, fsRdWrPerm = 3, fsRdWrShPerm = 4 };

/* ioFCBFlags bits */
enum { kioFCBWriteMask = 0x0100, kioFCBResourceMask = 0x0200 };

/* Attribute bit of an open item in catalog records. */
enum { kioFlAttribFileOpenMask = 0x80 };

OSErr HOpenDF(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, SInt8 permission,
              SInt16 *refNum);
OSErr FSpOpenDF(const FSSpec *fileSpec, SInt8 permission, SInt16 *refNum);
OSErr FSClose(SInt16 refNum);

#pragma pack(push, 2)
typedef struct FCBPBRec {
  VIGIL_PARAM_BLOCK_HEADER
  SInt16 ioRefNum;
  SInt16 filler;
  SInt16 ioFCBIndx; /* 0: the file of ioRefNum; n > 0: the n-th open file */
  SInt16 filler1;
  SInt32 ioFCBFlNm; /* the file's own number */
  UInt16 ioFCBFlags;
  UInt16 ioFCBStBlk;
  SInt32 ioFCBEOF;
  SInt32 ioFCBPLen;
  SInt32 ioFCBCrPs;
  SInt16 ioFCBVRefNum;
  SInt32 ioFCBClpSiz;
  SInt32 ioFCBParID;
} FCBPBRec;
typedef FCBPBRec *FCBPBPtr;
#pragma pack(pop)

/* The file control block of an open file: its volume, parent folder, name
 * (to ioNamePtr when given), length and position. rfNumErr for a number that
 * is not open. */
OSErr PBGetFCBInfoSync(FCBPBPtr paramBlock);

/* Writes an open file's buffered data to its disk (ioRefNum names it). */
OSErr PBFlushFileSync(HParmBlkPtr paramBlock);

#ifdef __cplusplus
}
#endif

#endif
