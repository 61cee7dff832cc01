// Reading the resource fork an item's companion stores, and nothing else of
// it: the companion's header and entry descriptors are checked, then the fork's
// bytes are read straight into place.
#pragma once

#include "platform/core/base_types.h"

#include <string>
#include <vector>

namespace vigil::resources {

// The stored fork of the item at a path (empty when it has no companion or no
// fork entry); mapReadErr when the companion is not a well-formed version-2
// AppleDouble file, or another file system error.
OSErr ReadStoredFork(const std::string &itemPath, std::vector<uint8_t> *fork);

}  // namespace vigil::resources
