// Process serial numbers and the system's process IDs.
#pragma once

#include "platform/events/processes.h"

#include <sys/types.h>

#include <optional>

namespace vigil::events {

// The serial number of a running process; nothing when it does not exist.
std::optional<ProcessSerialNumber> SerialNumberOfProcess(pid_t pid);

// The process ID a serial number names ({0, kCurrentProcess} included), when
// that process still runs.
std::optional<pid_t> RunningProcessID(const ProcessSerialNumber &psn);

}  // namespace vigil::events
