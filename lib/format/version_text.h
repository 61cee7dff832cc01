/* Versions in the four-byte version format ('1.2.3b4': major, minor, fix
 * level, stage and pre-release revision) read from and written as text. */
#ifndef VIGIL_LIB_FORMAT_VERSION_TEXT_H
#define VIGIL_LIB_FORMAT_VERSION_TEXT_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Stage values of the third version byte. */
enum { kVersionDevelopment = 0x20, kVersionAlpha = 0x40, kVersionBeta = 0x60, kVersionFinal = 0x80 };

/* Reads a version from the front of a text, white space allowed between the
 * parts; missing parts are 0 and the stage final. Each number keeps its low
 * bits (8 for the major version, 4 for minor and fix). outVersion, outNext and
 * outRemaining are optional. */
void ParseNumVersion(const char *text, UInt32 length, NumVersion *outVersion, const char **outNext,
                     UInt32 *outRemaining);

/* The whole text (length -1: zero-terminated) as a version value, most
 * significant byte major; the byte after the major digits is taken as the
 * separator whatever it is. Parts above their field widths spill into the
 * neighbouring fields. Returns 0, or -6742 when the text (after white space)
 * does not begin with a digit; *outVersion is then untouched. */
OSStatus TextToNumVersion(const char *text, UInt32 length, UInt32 *outVersion);

/* '1.2.3b4', '1.2', '1.0f5', '2.1d0'; the buffer needs 14 bytes. Returns it. */
char *NumVersionToString(UInt32 version, char *buffer);

#ifdef __cplusplus
}
#endif

#endif
