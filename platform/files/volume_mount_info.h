/* Mount records of volumes served by a file server: the file server's zone, the
 * server's name and the volume's name, as Pascal strings inside the record at
 * the offsets its header gives (0: absent). Local volumes have no record. */
#ifndef VIGIL_PLATFORM_FILES_VOLUME_MOUNT_INFO_H
#define VIGIL_PLATFORM_FILES_VOLUME_MOUNT_INFO_H

#include "platform/core/result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { AppleShareMediaType = 0x6166706D /* 'afpm' */ };

#pragma pack(push, 2)
typedef struct VolumeMountInfoHeader {
  SInt16 length; /* of the whole record, in bytes */
  OSType media;
} VolumeMountInfoHeader;

typedef struct AFPVolMountInfo {
  SInt16 length;
  OSType media; /* AppleShareMediaType */
  SInt16 flags;
  SInt8 nbpInterval;
  SInt8 nbpCount;
  SInt16 uamType;
  SInt16 zoneNameOffset; /* from the record's start; 0 when absent */
  SInt16 serverNameOffset;
  SInt16 volNameOffset;
  SInt16 userNameOffset;
  SInt16 userPasswordOffset;
  SInt16 volPasswordOffset;
  char AFPData[144]; /* the Pascal strings */
} AFPVolMountInfo;
#pragma pack(pop)

/* The size of a volume's mount record; paramErr for a volume that has none
 * (a local one), nsvErr for no such volume. */
OSErr GetVolMountInfoSize(SInt16 vRefNum, SInt16 *size);
/* Writes the record into a buffer of the size answered above. */
OSErr GetVolMountInfo(SInt16 vRefNum, void *volMountInfo);

#ifdef __cplusplus
}
#endif

#endif
