// The version of a program file: the first four bytes of its version resource
// 1 ('vers' 1), from the resource fork its companion file (._NAME) keeps.
#pragma once

#include "platform/core/base_types.h"

#include <span>

namespace vigil::events {

// resFNotFound when the file has no resource fork, resNotFound when the fork
// has no such resource, mapReadErr for a damaged companion or fork; the file's
// own errors as they come.
OSErr VersionOfProgramFile(const FSSpec &file, UInt32 *version);

// The same, from the bytes of a companion file.
OSErr VersionInCompanion(std::span<const UInt8> companion, UInt32 *version);

}  // namespace vigil::events
