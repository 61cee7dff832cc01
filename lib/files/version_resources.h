/* Version resources ('vers'), which the file manager shows in an item's
 * information window: the version in the platform's four-byte form, the region
 * code, a short and a long version string. Written 518 bytes long. */
#ifndef VIGIL_LIB_FILES_VERSION_RESOURCES_H
#define VIGIL_LIB_FILES_VERSION_RESOURCES_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { kVersionResourceSize = 518 };

/* Reads the version resource resourceID (0: the first one) of the file (null:
 * of the current resource file); each output may be null. 0, resNotFound, or
 * the open's error. */
OSErr FSpGetVersion(const FSSpec *file, SInt16 resourceID, UInt32 *outVersion,
                    SInt16 *outRegion, Str255 outShortVersion, Str255 outLongVersion);
/* Writes the version resource resourceID of the file, replacing one there and
 * making the file's resource fork when needed; null strings are empty. */
OSErr FSpSetVersion(const FSSpec *file, SInt16 resourceID, UInt32 version, SInt16 region,
                    ConstStr255Param shortVersion, ConstStr255Param longVersion,
                    ConstStr255Param resourceName);

#ifdef __cplusplus
}
#endif

#endif
