// The parts of a path listing, for the routines that write it and their tests.
#pragma once

#include "platform/core/base_types.h"

#include <span>
#include <string_view>

namespace vigil::files {

// Appends the zone and server lines a mount record calls for (none for a record
// that is not a file server's or that is malformed), and sets *level to the
// level of the volume line that follows them.
OSErr AppendServerLines(std::span<const UInt8> mountRecord, Handle block, UInt32 *level);

// Appends the lines of a full path: the volume, tagged, at `level`, each further
// component one level deeper; a trailing ':' makes no empty line.
OSErr AppendFullPathLines(std::string_view fullPath, UInt32 level, Handle block);

}  // namespace vigil::files
