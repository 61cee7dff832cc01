// Building mount records from the system's description of a mount.
#pragma once

#include "platform/core/base_types.h"

#include <optional>
#include <string_view>
#include <vector>

namespace vigil::files {

// The record of a network mount described by one line of /proc/self/mountinfo:
// the server is the host part of what is mounted ("//host/share",
// "host:/export", "user@host:path"), the zone the SMB domain or workgroup of
// its options ("domain=" or "workgroup="), the volume name the given one.
// Nothing for a local file system.
std::optional<std::vector<UInt8>> ServerMountRecord(std::string_view mountInfoLine,
                                                    std::string_view volumeName);

}  // namespace vigil::files
