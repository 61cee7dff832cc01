/* Descriptor lists of files, descriptor data, and Unicode text parameters. */
#ifndef VIGIL_LIB_EVENTS_DESCRIPTOR_UTILITIES_H
#define VIGIL_LIB_EVENTS_DESCRIPTOR_UTILITIES_H

#include "platform/events/apple_events.h"
#include "platform/text/cf_string.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Item index (from 1) of a list as a triple: an 'fss ' item as it
 * is, an alias record resolved. The 70 bytes read go to *outSpec also when the
 * call fails (zeroes when nothing was read). */
OSErr AEGetNthFSSpec(const AEDesc *list, long index, FSSpec *outSpec);

/* Every item of the list in a new temporary-memory handle of count × 70 (or
 * × 80) bytes; *outCount (may be null) the count. -50 for a null list or
 * outHandle, -108 when no handle can be had; an item's failure disposes of the
 * handle and is the answer. */
OSErr AEGetFSSpecArray(const AEDesc *list, Handle *outHandle, long *outCount);
OSErr AEGetFSRefArray(const AEDesc *list, Handle *outHandle, long *outCount);

/* Item index of the list taken as an alias record and resolved; -50 for nulls. */
OSErr AEGetNthFSRef(const AEDesc *list, long index, FSRef *outRef);

/* A list of 'fss ' items, one per triple; on failure nothing is left. */
OSErr AEBuildFSSpecListDesc(const FSSpec *fileSpecs, long count, AEDesc *outList);

/* A new handle holding the descriptor's data; -108 when none can be had. */
OSErr AEGetDescDataHandle(const AEDesc *descriptor, Handle *outHandle);

/* At most size bytes of the descriptor's data. */
OSErr AEGetDescDataCompat(const AEDesc *descriptor, void *buffer, Size size);

/* Puts the string's UTF-16 units as 'utxt'; -50 for nulls, -108 when a copy
 * cannot be made. */
OSErr AEPutCFStringKey(AppleEvent *event, AEKeyword keyword, CFStringRef string);

#ifdef __cplusplus
}
#endif

#endif
