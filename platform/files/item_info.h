/* What the desktop knows of an item: its kind flags, type and creator and its
 * extension, as the application launcher reports them. */
#ifndef VIGIL_PLATFORM_FILES_ITEM_INFO_H
#define VIGIL_PLATFORM_FILES_ITEM_INFO_H

#include "platform/core/result_codes.h"
#include "platform/files/file_manager_types.h"
#include "platform/text/cf_string.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef UInt32 LSRequestedInfo;
enum {
  kLSRequestExtension = 0x00000001,
  kLSRequestTypeCreator = 0x00000002,
  kLSRequestBasicFlagsOnly = 0x00000004,
  kLSRequestAllFlags = 0x00000010
};
#define kLSRequestAllInfo ((LSRequestedInfo)0xFFFFFFFF)

typedef UInt32 LSItemInfoFlags;
enum {
  kLSItemInfoIsPlainFile = 0x00000001,
  kLSItemInfoIsApplication = 0x00000004,
  kLSItemInfoIsContainer = 0x00000008,
  kLSItemInfoIsAliasFile = 0x00000010,
  kLSItemInfoIsSymlink = 0x00000020,
  kLSItemInfoIsInvisible = 0x00000040,
  kLSItemInfoIsVolume = 0x00001000
};

typedef struct LSItemInfoRecord {
  LSItemInfoFlags flags;
  OSType filetype;
  OSType creator;
  CFStringRef extension; /* with kLSRequestExtension: a new string, or null */
} LSItemInfoRecord;

/* Invisible: a name starting with '.' or the invisible Finder flag. An
 * application: type 'APPL' or a file its owner may execute. */
OSStatus LSCopyItemInfoForRef(const FSRef *inItemRef, LSRequestedInfo inWhichInfo,
                              LSItemInfoRecord *outItemInfo);

#ifdef __cplusplus
}
#endif

#endif
