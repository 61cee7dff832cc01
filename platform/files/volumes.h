/* Volume queries: the mounted file systems as the platform's volumes, by
 * reference number, by name or by index, with their sizes and attributes. */
#ifndef VIGIL_PLATFORM_FILES_VOLUMES_H
#define VIGIL_PLATFORM_FILES_VOLUMES_H

#include "platform/core/result_codes.h"
#include "platform/files/file_manager_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ioVAtrb bits */
enum {
  kHFSVolumeHardwareLockBit = 7,
  kHFSVolumeSoftwareLockBit = 15,
  kHFSVolumeHardwareLockMask = 1 << kHFSVolumeHardwareLockBit,
  kHFSVolumeSoftwareLockMask = 1 << kHFSVolumeSoftwareLockBit
};

enum { kHFSPlusSigWord = 0x482B }; /* 'H+' */

#pragma pack(push, 2)

/* The volume fields. The volume is named by ioVolIndex: a positive index takes
 * that mounted volume (nsvErr past the last one), 0 takes ioVRefNum, a negative
 * one the volume named by ioNamePtr ("Name:" or "Name:item"). The answer's name
 * (a Str255) goes to ioNamePtr when it is given. Sizes of more than 65535
 * blocks are answered in larger blocks, so that the 16-bit counts hold them. */
#define VIGIL_VOLUME_PARAM_FIELDS                                                   \
  SInt32 filler2;                                                                   \
  SInt16 ioVolIndex;                                                                \
  UInt32 ioVCrDate;                                                                 \
  UInt32 ioVLsMod;                                                                  \
  SInt16 ioVAtrb;                                                                   \
  UInt16 ioVNmFls;                                                                  \
  UInt16 ioVBitMap;                                                                 \
  UInt16 ioAllocPtr;                                                                \
  UInt16 ioVNmAlBlks;                                                               \
  UInt32 ioVAlBlkSiz;                                                               \
  UInt32 ioVClpSiz;                                                                 \
  UInt16 ioAlBlSt;                                                                  \
  UInt32 ioVNxtCNID;                                                                \
  UInt16 ioVFrBlk;                                                                  \
  UInt16 ioVSigWord;                                                                \
  SInt16 ioVDrvInfo;                                                                \
  SInt16 ioVDRefNum; /* negative: the volume is on line */                          \
  SInt16 ioVFSID;                                                                   \
  UInt32 ioVBkUp;                                                                   \
  SInt16 ioVSeqNum;                                                                 \
  UInt32 ioVWrCnt;                                                                  \
  UInt32 ioVFilCnt;                                                                 \
  UInt32 ioVDirCnt;                                                                 \
  SInt32 ioVFndrInfo[8];

typedef struct HVolumeParam {
  VIGIL_PARAM_BLOCK_HEADER
  VIGIL_VOLUME_PARAM_FIELDS
} HVolumeParam;

/* The extended form adds 64-bit byte counts. */
typedef struct XVolumeParam {
  VIGIL_PARAM_BLOCK_HEADER
  VIGIL_VOLUME_PARAM_FIELDS
  UInt64 ioVTotalBytes;
  UInt64 ioVFreeBytes;
} XVolumeParam;
typedef XVolumeParam *XVolumeParamPtr;

/* Input and output fields of calls that move bytes to or from a caller's
 * buffer; ioPosOffset is in: the offset of the mode, out: the mark after the
 * transfer. */
#define VIGIL_IO_PARAM_FIELDS \
  SInt16 ioRefNum;            \
  SInt8 ioVersNum;            \
  SInt8 ioPermssn;            \
  Ptr ioMisc;                 \
  Ptr ioBuffer;               \
  SInt32 ioReqCount;          \
  SInt32 ioActCount;          \
  SInt16 ioPosMode;           \
  SInt32 ioPosOffset;

/* Input and output fields of calls that fill a caller's buffer. */
typedef struct HIOParam {
  VIGIL_PARAM_BLOCK_HEADER
  VIGIL_IO_PARAM_FIELDS
} HIOParam;

typedef union HParamBlockRec {
  HIOParam ioParam;
  HVolumeParam volumeParam;
} HParamBlockRec;
typedef HParamBlockRec *HParmBlkPtr;

/* The answer of PBHGetVolParmsSync, cut to the ioReqCount bytes asked for. */
typedef struct GetVolParmsInfoBuffer {
  SInt16 vMVersion;
  SInt32 vMAttrib;
  Handle vMLocalHand;
  SInt32 vMServerAdr; /* non-zero for a volume served over a network */
  SInt32 vMVolumeGrade;
  SInt16 vMForeignPrivID;
  SInt32 vMExtendedAttributes;
  void *vMDeviceID;
  UniCharCount vMMaxNameLength;
} GetVolParmsInfoBuffer;
#pragma pack(pop)

OSErr PBHGetVInfoSync(HParmBlkPtr paramBlock);
OSErr PBXGetVolInfoSync(XVolumeParamPtr paramBlock);
/* ioBuffer: a GetVolParmsInfoBuffer; ioReqCount: the bytes of it wanted. */
OSErr PBHGetVolParmsSync(HParmBlkPtr paramBlock);

/* Writes the volume's buffered data to its disk. */
OSErr FlushVol(ConstStr63Param volName, SInt16 vRefNum);

/* A volume's name in UTF-16 and the reference of its root folder (each may be
 * null), by reference number or, with volume 0 (kFSInvalidVolumeRefNum), by a
 * 1-based index. */
enum { kFSInvalidVolumeRefNum = 0 };
OSErr FSGetVolumeInfo(SInt16 volume, UInt32 volumeIndex, SInt16 *actualVolume,
                      HFSUniStr255 *volumeName, FSRef *rootDirectory);

#ifdef __cplusplus
}
#endif

#endif
