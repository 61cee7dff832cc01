// Alias files: files whose Finder flags carry the alias flag and whose resource
// fork holds the target's alias record as resource 'alis' 0. The file manager
// follows them like symbolic links, reading the fork with the format code it
// shares with the resource manager (which is built above it).
#pragma once

#include "platform/core/base_types.h"

#include <sys/stat.h>

#include <optional>
#include <string>

namespace vigil::files {

inline constexpr ResType kAliasResourceType = 0x616C6973;  // 'alis'

// Where an alias file leads: the canonical path and status of the item its
// record names. Nothing when the item at the path is not an alias file (no
// alias flag, or no 'alis' 0 resource); fnfErr in *error when its target is gone.
std::optional<std::string> AliasFileTarget(const std::string &canonical, const struct stat &status,
                                           struct stat *targetStatus, OSErr *error);

}  // namespace vigil::files
