// Replacing an item's whole resource fork with given bytes, as a write of the
// fork from its start would, outside the resource manager's chain.
#pragma once

#include "platform/core/base_types.h"

#include <span>
#include <string>

namespace vigil::resources {

// Stores the bytes as the fork of the item at a path, atomically with its
// companion. fLckdErr for a locked item, opWrErr while the fork is open as a
// resource file (its map would no longer describe the fork).
OSErr StoreResourceFork(const std::string &path, std::span<const uint8_t> fork);

}  // namespace vigil::resources
