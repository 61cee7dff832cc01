// Comparing process names, and a program file's version.
#pragma once

#include "platform/core/base_types.h"

namespace vigil::events {

// Whether two Pascal strings (Mac OS Roman) are equal, with or without regard
// to case and to diacritical marks ('é' equals 'e' without).
bool ProcessNamesEqual(const unsigned char *first, const unsigned char *second,
                       bool caseSensitive, bool diacriticalSensitive);

// The version (the first four bytes of version resource 1) of a program file.
OSErr VersionOfProgramFile(const FSSpec &file, UInt32 *version);

}  // namespace vigil::events
