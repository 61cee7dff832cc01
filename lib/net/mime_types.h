/* MIME types of common file-name extensions, from a fixed table. */
#ifndef VIGIL_LIB_NET_MIME_TYPES_H
#define VIGIL_LIB_NET_MIME_TYPES_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* An extension (lower case, without the '.') and its MIME type. */
typedef struct ExtensionToMIMEEntry {
  const char *extension;
  const char *mimeType;
} ExtensionToMIMEEntry;

/* 69 entries in ascending order of extension, then one of two null pointers. */
extern const ExtensionToMIMEEntry kExtensionToMIMETable[70];

/* 1 when the extension (without its '.', any case, exactly extensionLength
 * bytes) is in the table: the type's bytes, without a terminator, go to
 * outBuffer, cut to bufferSize, and *outLength (may be null) gets their number.
 * 0 and nothing written otherwise. Note the order: length before pointer. */
Boolean MapFilenameExtensionToMIMEType(UInt32 extensionLength, const char *extension, UInt32 bufferSize,
                                       UInt32 *outLength, char *outBuffer);

#ifdef __cplusplus
}
#endif

#endif
