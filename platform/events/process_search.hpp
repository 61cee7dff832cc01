// Finding a running process by what GetProcessInformation tells of it, reading
// only what the search needs of each process.
#pragma once

#include "platform/events/processes.h"

#include <functional>

namespace vigil::events {

// The first running process, in process ID order as GetNextProcess steps,
// whose name (as GetProcessInformation gives it) match accepts; procNotFound
// when there is none. The desktop entries are read once for the whole walk.
OSErr FindProcessNamed(const std::function<bool(ConstStr255Param name)> &match,
                       ProcessSerialNumber *outProcess);

// The first running process, in process ID order, of the type and the creator
// (a 0 matching any) that GetProcessInformation gives it; procNotFound when
// there is none. The file manager is asked for once for the whole walk.
OSErr FindProcessOfTypeAndCreator(OSType type, OSType creator, ProcessSerialNumber *outProcess);

}  // namespace vigil::events
