/* Questions about mounted volumes: free space, block size, attributes, the
 * volume of an open file, volumes by index, name or creation date, names. */
#ifndef VIGIL_LIB_FILES_VOLUME_QUERIES_H
#define VIGIL_LIB_FILES_VOLUME_QUERIES_H

#include "platform/files/file_manager_types.h"
#include "platform/text/cf_string.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Free bytes of a volume; -50 for a null out, else the query's error (the out
 * is then left alone). */
OSErr FSGetVolumeFreeSpaceBytes(SInt16 vRefNum, UInt64 *freeBytes);
/* The same in units of 1024 bytes, rounded down. */
OSErr FSGetVolumeFreeSpaceKiloBytes(SInt16 vRefNum, UInt64 *freeKiloBytes);

/* Free bytes as a signed 32-bit value (2 GiB or more free reads negative), or
 * -1 when the query fails. */
SInt32 GetVolumeFreeSpaceBytes(SInt16 vRefNum);
/* That value shifted right by 10 when not negative; a negative one unchanged. */
SInt32 GetVolumeFreeSpaceKiloBytes(SInt16 vRefNum);
/* The allocation block size, or -1 when the query fails. */
SInt32 GetVolumeAllocationBlockSize(SInt16 vRefNum);

/* Whether bytesNeeded fit with one allocation block to spare; the shortfall
 * (0 when they fit) goes to outShortfall when it is given. */
Boolean IsDiskSpaceAvailable(SInt16 vRefNum, SInt32 bytesNeeded, SInt32 *outShortfall);

Boolean IsVolumeEjected(SInt16 vRefNum);
OSErr IsVolumeLocked(SInt16 vRefNum, Boolean *locked);
OSErr IsNetworkVolume(SInt16 vRefNum, Boolean *isNetwork);
OSErr FSIsHFSPlusVolume(SInt16 vRefNum, Boolean *isHFSPlus);

Boolean HasLargeVolumeSupport(void);
/* Whether the feature query for selector succeeds and answers the bit set
 * (bit modulo 64; 32 to 63 test bit 31). */
Boolean IsGestaltAttributeAvailable(OSType selector, SInt16 bit);

/* The volume of an open file, or 0 (also for the reference number -1). */
SInt16 FindVolumeReferenceNumber(SInt16 refNum);
/* 0, -50 for the reference number -1, or the query's error. */
OSErr FileRefToVolumeRef(SInt16 refNum, SInt16 *vRefNum);

/* The volume at an index from 1; -35 (nsvErr) past the last one. */
OSErr GetIndexedVolumeReference(SInt16 index, SInt16 *vRefNum);
/* A volume's name into a 256-byte Pascal string. */
OSErr GetVolumeName(SInt16 vRefNum, StringPtr name);
/* The volume of a name (':' is appended unless it ends with one); *vRefNum is
 * written in every case. */
OSErr GetVolumeRefFromName(ConstStr255Param name, SInt16 *vRefNum);
/* The volume with this name and creation date (0: any date), else the last
 * with the name, else the last with the date; -35 when none. vRefNum may be null. */
OSErr FindNamedDatedVolume(ConstStr255Param name, UInt32 creationDate, SInt16 *vRefNum);
/* The mounted volumes into list, which must have room for *ioCount + 1
 * entries; *ioCount becomes the number stored. */
OSErr GetVolumeReferenceList(SInt16 *list, SInt16 *ioCount);

/* The name of the volume holding an item, as a new string the caller releases. */
OSErr FSRefGetParentVolumeName(const FSRef *ref, CFStringRef *name);
OSErr FSPathGetParentVolumeName(const char *path, CFStringRef *name);

#ifdef __cplusplus
}
#endif

#endif
