// Alias files: files whose Finder flags carry the alias flag and whose resource
// fork holds the target's alias record as resource 'alis' 0. The file manager
// follows them like symbolic links; it reads the one resource it needs itself,
// since the resource manager is built above it.
#pragma once

#include "platform/core/base_types.h"

#include <sys/stat.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vigil::files {

inline constexpr ResType kAliasResourceType = 0x616C6973;  // 'alis'

// The bytes of resource (type, id) in a resource fork; nothing when the fork
// has no such resource or is damaged (every offset and length is checked).
std::optional<std::vector<UInt8>> ResourceInFork(std::span<const UInt8> fork, ResType type,
                                                 SInt16 id);

// A resource fork holding nothing but an alias record as 'alis' 0, unnamed:
// the fork of a new alias file.
std::vector<UInt8> AliasFork(std::span<const UInt8> record);

// Where an alias file leads: the canonical path and status of the item its
// record names. Nothing when the item at the path is not an alias file (no
// alias flag, or no 'alis' 0 resource); fnfErr in *error when its target is gone.
std::optional<std::string> AliasFileTarget(const std::string &canonical, const struct stat &status,
                                           struct stat *targetStatus, OSErr *error);

}  // namespace vigil::files
