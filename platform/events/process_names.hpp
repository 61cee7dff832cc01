// Process names as the user knows them: the name of the application's desktop
// entry when one starts the process, else the kernel's short name of it.
#pragma once

#include "platform/events/process_table.hpp"
#include "platform/events/processes.h"
#include "platform/xdg/installed_applications.hpp"

#include <functional>
#include <string>

namespace vigil::events {

std::string NameOfProcess(pid_t pid, const std::string &kernelName,
                          const desktop::xdg::InstalledApplications &applications);

// A name as a Str31 in Mac OS Roman: cut to 31 bytes; characters that Mac OS
// Roman lacks become '?' when the whole name cannot be converted.
void StoreProcessName(const std::string &name, StringPtr out);

// The first running process, in process ID order as GetNextProcess steps,
// whose name (as GetProcessInformation gives it) match accepts; procNotFound
// when there is none. The desktop entries are read once for the whole walk.
OSErr FindProcessNamed(const std::function<bool(ConstStr255Param name)> &match,
                       ProcessSerialNumber *outProcess);

}  // namespace vigil::events
