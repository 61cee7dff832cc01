/* Reading and writing the data of resources, whole or in part, and putting a
 * new resource in the place of an old one. Results: 0, resNotFound (-192),
 * memFullErr (-108) when no temporary memory comes, paramErr (-50) for a
 * missing file or a negative range, kResourceExistsErr (-10024) when replacing
 * is not allowed, or the Resource Manager's and File Manager's errors. */
#ifndef VIGIL_LIB_RESOURCES_RESOURCE_DATA_H
#define VIGIL_LIB_RESOURCES_RESOURCE_DATA_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Flag bit of FSpWriteResourceData: an existing resource is not replaced. */
enum { kDoNotReplaceResource = 1 };

/* count bytes from offset of the current file's resource into buffer;
 * *outCount (may be null) receives count. */
OSErr ReadResourceData(ResType type, SInt16 id, long offset, long count, void *buffer,
                       long *outCount);
/* At most maxLength bytes of the file's resource into buffer; *outSize (may be
 * null) receives the resource's full size. */
OSErr FSpReadResourceData(const FSSpec *file, ResType type, SInt16 id, void *buffer,
                          long maxLength, long *outSize);
/* Writes length bytes at offset of the current file's resource, which ends
 * there afterwards; an absent resource is made, zero-filled before offset. A
 * name (may be null) renames it. */
OSErr WriteResourceData(ResType type, SInt16 id, ConstStr255Param name, long offset,
                        const void *data, long length);
/* Makes (type, id) in the file hold the data (null: length zero bytes), making
 * the file (type 'TEXT', creator 'MPS ') or its resource fork when needed. */
OSErr FSpWriteResourceData(const FSSpec *file, ResType type, SInt16 id, ConstStr255Param name,
                           const void *data, long length, UInt32 flags);
/* Adds the handle as (type, id, name) of the current file in the place of the
 * resource that had that type and ID, with no moment at which neither exists. */
OSErr ReplaceResource(Handle data, ResType type, SInt16 id, ConstStr255Param name);

#ifdef __cplusplus
}
#endif

#endif
