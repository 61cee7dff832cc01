// Comparing process names.
#pragma once

#include "platform/core/base_types.h"

namespace vigil::events {

// Whether two Pascal strings (Mac OS Roman) are equal, with or without regard
// to case and to diacritical marks ('é' equals 'e' without).
bool ProcessNamesEqual(const unsigned char *first, const unsigned char *second,
                       bool caseSensitive, bool diacriticalSensitive);

}  // namespace vigil::events
