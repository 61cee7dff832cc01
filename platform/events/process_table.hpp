// The running processes as /proc shows them.
#pragma once

#include "platform/core/base_types.h"

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace vigil::events {

struct ProcessStatus {
  pid_t pid = 0;
  pid_t parent = 0;
  std::string name;      // the kernel's short name of the command
  UInt64 startTicks = 0; // clock ticks (sysconf(_SC_CLK_TCK)) since boot
  UInt64 cpuTicks = 0;   // user and system time, in clock ticks
};

// The status of a process, or nothing when it does not exist (any more).
std::optional<ProcessStatus> ReadProcessStatus(pid_t pid);

// The kernel's short name of a process's command (/proc/PID/comm, as in its
// status), or nothing when it does not exist (any more).
std::optional<std::string> KernelNameOfProcess(pid_t pid);

// The executable file of a process (/proc/PID/exe), or nothing when it cannot
// be read (another user's process, a kernel thread, a process that ended).
std::optional<std::string> ExecutableOfProcess(pid_t pid);

// The arguments a process was started with, after its name for itself.
std::vector<std::string> ArgumentsOfProcess(pid_t pid);

// The lowest process ID above after in a listing of the processes, or nothing.
// The listing is taken anew for after 0 (an enumeration starting) and when it
// is more than a second old; a process in it may have ended since.
std::optional<pid_t> NextProcessID(pid_t after);

}  // namespace vigil::events
