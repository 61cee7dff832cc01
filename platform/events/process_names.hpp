// Process names as the user knows them: the name of the application's desktop
// entry when one starts the process, else the kernel's short name of it.
#pragma once

#include "platform/core/base_types.h"
#include "platform/xdg/installed_applications.hpp"

#include <sys/types.h>

#include <string>

namespace vigil::events {

std::string NameOfProcess(pid_t pid, const std::string &kernelName,
                          const desktop::xdg::InstalledApplications &applications);

// A name as a Str31 in Mac OS Roman: cut to 31 bytes; characters that Mac OS
// Roman lacks become '?' when the whole name cannot be converted.
void StoreProcessName(const std::string &name, StringPtr out);

}  // namespace vigil::events
