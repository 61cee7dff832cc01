// The platform's file-system result code for a POSIX error number.
#pragma once

#include "platform/core/base_types.h"

namespace vigil::files {

OSErr ResultFromErrno(int error);

// The same for a failed write, where a file-size limit is a full disk to the caller.
OSErr ResultFromWriteErrno(int error);

}  // namespace vigil::files
