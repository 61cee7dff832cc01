// Copying data forks so that a failure never leaves a half-written file under
// the destination's name: the bytes go into a temporary file beside the
// destination (named like a companion, so no listing shows it), which takes the
// destination's name only once it is complete. The kernel copies the bytes
// (copy_file_range) where the file systems allow it.
#pragma once

#include "platform/core/base_types.h"
#include "platform/files/apple_double.hpp"

#include <cstdint>
#include <string>

namespace vigil::files {

// Copies the data fork of `source` to `destination`. An existing destination
// keeps its bytes beyond the source's length and its permissions; a new one
// gets `newCompanion` (when given). eofErr when the source shrank meanwhile.
OSErr CopyDataFork(const std::string &source, const std::string &destination,
                   const Companion *newCompanion);

// Appends the data fork of `source` to that of `destination`; on failure the
// destination is cut back to its old length.
OSErr AppendDataFork(const std::string &source, const std::string &destination);

}  // namespace vigil::files
