// The resource fork of alias files, read and made by the file manager itself
// (the resource manager is built above it): finding one resource in a fork,
// with every offset and length checked, and the fork of a new alias file.
#pragma once

#include "platform/core/base_types.h"

#include <optional>
#include <span>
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

}  // namespace vigil::files
