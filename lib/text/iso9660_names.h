/* Restricting names to the characters of ISO 9660 media in place: bytes are
 * upper-cased, and all but A to Z, 0 to 9 and '_' are removed ('.' too). */
#ifndef VIGIL_LIB_TEXT_ISO9660_NAMES_H
#define VIGIL_LIB_TEXT_ISO9660_NAMES_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* *outLength the remaining length, at most 12. */
void TextRestrictToISO9660Directory(char *name, UInt32 length, UInt32 *outLength);

/* Then gives the name the 8.3 shape: its first 8 bytes, '.', its last 3
 * ('photo.jpeg' becomes 'PHOTOJ.PEG'); a name of 3 to 11 bytes gets a '.'
 * before its last 3; 2 or fewer stay. The buffer must hold length + 1 bytes. */
void TextRestrictToISO9660(char *name, UInt32 length, UInt32 *outLength);

#ifdef __cplusplus
}
#endif

#endif
