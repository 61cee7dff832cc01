/* Private copies of resources in temporary memory, taken without leaving the
 * resource's data loaded in the resource map. The caller owns a copy and
 * disposes of it with DisposeHandle; it is independent of the resource map.
 * Results: 0 with *outHandle set, or an error with *outHandle untouched:
 * resNotFound (-192), memFullErr (-108) when no temporary memory comes, paramErr
 * (-50) for a missing file or out-parameter, or the Resource Manager's error. */
#ifndef VIGIL_LIB_RESOURCES_TEMPORARY_RESOURCES_H
#define VIGIL_LIB_RESOURCES_TEMPORARY_RESOURCES_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Lookups in the chain, or (the "1" forms) in the current file. */
OSErr GetTempResource(ResType type, SInt16 id, Handle *outHandle);
OSErr Get1TempResource(ResType type, SInt16 id, Handle *outHandle);
OSErr GetIndexedTempResource(ResType type, SInt16 index, Handle *outHandle);
OSErr Get1IndexedTempResource(ResType type, SInt16 index, Handle *outHandle);
OSErr GetNamedTempResource(ResType type, ConstStr255Param name, Handle *outHandle);
OSErr Get1NamedTempResource(ResType type, ConstStr255Param name, Handle *outHandle);

/* The index-th resource of the type in the current file with its ID, name and
 * attribute byte (each out-parameter may be null). */
OSErr Get1IndexedTempResourceWithInfo(ResType type, SInt16 index, Handle *outHandle,
                                      SInt16 *outID, Str255 outName, SInt16 *outAttributes);

/* A copy of a resource's data as stored, whether or not it is loaded. */
OSErr ReadTempResource(Handle resource, Handle *outHandle);

/* Opens the file's resource fork read-only, copies from it, closes it and makes
 * the file that was current current again. */
OSErr FSpGet1TempResource(const FSSpec *file, ResType type, SInt16 id, Handle *outHandle);
OSErr FSpGet1IndTempResource(const FSSpec *file, ResType type, SInt16 index, Handle *outHandle);

#ifdef __cplusplus
}
#endif

#endif
