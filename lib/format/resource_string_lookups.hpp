// The lookups that the string-list and text-resource routines use unless the
// caller installs others: 'STR#' resources of the resource chain and 'TEXT'
// resources of the current resource file.
#pragma once

#include "platform/core/base_types.h"

namespace vigil::format {

// Entry index of the 'STR#' list listID; resNotFound when there is none.
OSErr StringListEntry(SInt16 listID, SInt16 index, StringPtr outString);

// A new handle with a copy of the current file's 'TEXT' resource resourceID.
OSErr TextResourceCopy(SInt16 resourceID, Handle *outText);

}  // namespace vigil::format
