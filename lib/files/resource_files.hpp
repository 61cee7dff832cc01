// Files made with a resource fork that holds the empty resource map.
#pragma once

#include "platform/files/file_manager_types.h"

namespace vigil::files {

// Creates the file with its type and creator and the empty map in its resource
// fork; dupFNErr when the name is taken. Nothing is left when a step fails.
OSErr CreateResourceFile(const FSSpec *file, OSType creator, OSType type);

}  // namespace vigil::files
