/* Text printed from a format held in a 'TEXT' resource of the program.
 *
 * The formats are the 'TEXT' resources of the current resource file, unless
 * the caller installs another lookup with SetTextResourceLookup, as the string
 * lists' lookup is. With the lookup removed (null), every resource counts as
 * missing. */
#ifndef VIGIL_LIB_FORMAT_TEXT_RESOURCES_H
#define VIGIL_LIB_FORMAT_TEXT_RESOURCES_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Answers a new handle holding a copy of the 'TEXT' resource resourceID, which
 * the caller disposes of; returns 0 or an error (outText then untouched). */
typedef OSErr (*TextResourceLookup)(SInt16 resourceID, Handle *outText);

/* Installs the lookup (null removes it); returns the one installed before. */
TextResourceLookup SetTextResourceLookup(TextResourceLookup lookup);

/* Prints the values that follow with the 'TEXT' resource resourceID as the
 * format, into a new temporary handle of the resource's size plus extraBytes
 * that outHandle receives and the caller owns. Returns -192 when the resource is
 * missing, or the allocation's error. The printed text is cut, still terminated,
 * where it would pass the handle's end, and a format without its own
 * terminating zero byte ends at the resource's end. */
OSErr GetTextFormatted(SInt16 resourceID, UInt32 extraBytes, Handle *outHandle, ...);

#ifdef __cplusplus
}
#endif

#endif
