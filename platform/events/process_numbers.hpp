// Process serial numbers and the system's process IDs.
#pragma once

#include "platform/events/process_table.hpp"
#include "platform/events/processes.h"

#include <sys/types.h>

#include <optional>

namespace vigil::events {

// The serial number of the process a status was read of: the process ID, and
// its start time to tell it from a later process given the same ID.
ProcessSerialNumber SerialNumberOf(const ProcessStatus &status);

// The serial number of a running process; nothing when it does not exist.
std::optional<ProcessSerialNumber> SerialNumberOfProcess(pid_t pid);

// The process ID a serial number names ({0, kCurrentProcess} included), when
// that process still runs.
std::optional<pid_t> RunningProcessID(const ProcessSerialNumber &psn);

}  // namespace vigil::events
