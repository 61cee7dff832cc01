/*
 * Implements the platform's process calls over /proc. A running process's serial number pairs a
 * marked start time with its PID, and each call that takes one reads the status again and compares
 * start times, so a reused PID is refused. GetNextProcess steps through NextProcessID's listing.
 * GetProcessInformation builds its record from the status, the file manager's bus name owner, the
 * desktop entries and the executable link. Kernel clock ticks are turned into sixtieths of a
 * second throughout.
 */
#include "platform/events/processes.h"

#include "platform/core/clock.h"
#include "platform/core/result_codes.h"
#include "platform/events/application_database.hpp"
#include "platform/events/file_manager_service.hpp"
#include "platform/events/process_names.hpp"
#include "platform/events/process_numbers.hpp"
#include "platform/events/process_table.hpp"
#include "platform/events/x_display.hpp"
#include "platform/events/session_bus.hpp"
#include "platform/files/item_locator.hpp"

#include <time.h>
#include <unistd.h>

#include <cstring>

using vigil::events::ProcessStatus;
using vigil::events::SerialNumberOf;

namespace {

// The mark sets bit 31 of the high word, which {0, kNoProcess} and {0, kCurrentProcess} leave
// clear, so the two kinds never collide.
constexpr UInt32 kRunningProcessMark = 0x80000000u;
constexpr UInt32 kMinimumInfoLength = 60;

}  // namespace

namespace vigil::events {

ProcessSerialNumber SerialNumberOf(const ProcessStatus &status) {
  // Only the low 31 bits of the start time fit beside the mark; startTicks 5 gives the high word
  // 0x80000005.
  return {kRunningProcessMark | static_cast<UInt32>(status.startTicks & 0x7FFFFFFF),
          static_cast<UInt32>(status.pid)};
}

std::optional<ProcessSerialNumber> SerialNumberOfProcess(pid_t pid) {
  const auto status = ReadProcessStatus(pid);
  if (!status) return std::nullopt;
  return SerialNumberOf(*status);
}

std::optional<pid_t> RunningProcessID(const ProcessSerialNumber &psn) {
  // A marked number is accepted only if the PID's current start time gives the same high word, so
  // a later process that reused the PID yields nothing.
  if (psn.highLongOfPSN == 0 && psn.lowLongOfPSN == kCurrentProcess) return getpid();
  if ((psn.highLongOfPSN & kRunningProcessMark) == 0) return std::nullopt;
  const auto status = ReadProcessStatus(static_cast<pid_t>(psn.lowLongOfPSN));
  if (!status || SerialNumberOf(*status).highLongOfPSN != psn.highLongOfPSN) return std::nullopt;
  return status->pid;
}

}  // namespace vigil::events

namespace {

// The process a serial number names, when it still runs.
std::optional<ProcessStatus> ProcessOf(const ProcessSerialNumber &psn) {
  // Same checks as RunningProcessID, but the whole status is kept for callers that need more than
  // the PID.
  if (psn.highLongOfPSN == 0 && psn.lowLongOfPSN == kCurrentProcess) {
    return vigil::events::ReadProcessStatus(getpid());
  }
  if ((psn.highLongOfPSN & kRunningProcessMark) == 0) return std::nullopt;
  auto status = vigil::events::ReadProcessStatus(static_cast<pid_t>(psn.lowLongOfPSN));
  if (!status || SerialNumberOf(*status).highLongOfPSN != psn.highLongOfPSN) return std::nullopt;
  return status;
}

// Process times are counted in clock ticks of the kernel; the platform counts
// sixtieths of a second.
UInt32 SixtiethsOf(UInt64 clockTicks) {
  static const long perSecond = sysconf(_SC_CLK_TCK);
  // With 100 ticks per second, 250 clock ticks give 250 * 60 / 100 = 150 sixtieths; 100 is assumed
  // when sysconf gives no positive rate.
  return static_cast<UInt32>(clockTicks * 60 / static_cast<UInt64>(perSecond > 0 ? perSecond : 100));
}

// The process's start as a TickCount. Both count from boot; the kernel's start
// time includes time suspended, which TickCount (the monotonic clock) does not.
UInt32 LaunchTicks(const ProcessStatus &status) {
  timespec boottime{};
  timespec monotonic{};
  clock_gettime(CLOCK_BOOTTIME, &boottime);
  clock_gettime(CLOCK_MONOTONIC, &monotonic);
  // The boot clock minus the monotonic clock is the time spent suspended; only whole seconds are
  // subtracted, so the result may be off by up to a second.
  const UInt32 suspended = static_cast<UInt32>((boottime.tv_sec - monotonic.tv_sec) * 60);
  return SixtiethsOf(status.startTicks) - suspended;
}

void StoreApplicationSpec(pid_t pid, FSSpec *fileSpec) {
  // Zeroed first so an unreadable executable leaves an all-zero spec, and zeroed again below when
  // the path cannot be turned into a spec.
  std::memset(fileSpec, 0, sizeof *fileSpec);
  std::string executable;
  if (vigil::files::ResolvedPath("/proc/" + std::to_string(pid) + "/exe", &executable) != noErr) {
    return;
  }
  if (vigil::files::SpecFromCanonicalPath(executable, fileSpec) != noErr) {
    std::memset(fileSpec, 0, sizeof *fileSpec);
  }
}

}  // namespace

extern "C" OSErr GetNextProcess(ProcessSerialNumber *PSN) {
  if (PSN == nullptr) return paramErr;
  pid_t after = 0;
  // Stepping starts from this process's PID for {0, kCurrentProcess}, from the stored PID for a
  // marked number (its start time is not checked, so an ended process still works as a position),
  // and from 0 for {0, kNoProcess}, which also makes NextProcessID take a fresh listing.
  if (PSN->highLongOfPSN == 0 && PSN->lowLongOfPSN == kCurrentProcess) {
    after = getpid();
  } else if ((PSN->highLongOfPSN & kRunningProcessMark) != 0) {
    after = static_cast<pid_t>(PSN->lowLongOfPSN);
  } else if (PSN->highLongOfPSN != 0 || PSN->lowLongOfPSN != kNoProcess) {
    return paramErr;
  }
  // A process that ends between the listing and the reading is stepped over.
  while (const auto next = vigil::events::NextProcessID(after)) {
    if (const auto status = vigil::events::ReadProcessStatus(*next)) {
      *PSN = SerialNumberOf(*status);
      return noErr;
    }
    // A process that ended before its status was read becomes the new position, so the walk goes
    // on past it.
    after = *next;
  }
  *PSN = {0, kNoProcess};
  return procNotFound;
}

extern "C" OSErr GetProcessInformation(const ProcessSerialNumber *PSN, ProcessInfoRec *info) {
  // Records shorter than 60 bytes are refused before any field is written.
  if (PSN == nullptr || info == nullptr || info->processInfoLength < kMinimumInfoLength) {
    return paramErr;
  }
  const auto status = ProcessOf(*PSN);
  if (!status) return procNotFound;
  // The session bus is asked once per call, and the answer serves both the type and the signature
  // below.
  const bool isFileManager =
      vigil::events::SessionBusNameOwnerProcess(vigil::events::kFileManagerBusName) ==
      status->pid;
  if (info->processName != nullptr) {
    vigil::events::StoreProcessName(
        vigil::events::NameOfProcess(status->pid, status->name,
                                     *vigil::desktop::xdg::InstalledApplications::Current()),
        info->processName);
  }
  info->processNumber = SerialNumberOf(*status);
  info->processType = vigil::events::ProcessTypeOf(isFileManager);
  info->processSignature = vigil::events::ProcessSignatureOf(status->pid, isFileManager);
  info->processMode = 0;
  info->processLocation = nullptr;
  info->processSize = 0;
  info->processFreeMem = 0;
  const auto parent = vigil::events::ReadProcessStatus(status->parent);
  // A parent that cannot be read, such as PID 0 or one that has ended, gives {0, kNoProcess}.
  info->processLauncher = parent ? SerialNumberOf(*parent) : ProcessSerialNumber{0, kNoProcess};
  info->processLaunchDate = LaunchTicks(*status);
  info->processActiveTime = SixtiethsOf(status->cpuTicks);
  if (info->processAppSpec != nullptr) StoreApplicationSpec(status->pid, info->processAppSpec);
  return noErr;
}

extern "C" OSErr SetFrontProcess(const ProcessSerialNumber *PSN) {
  if (PSN == nullptr) return paramErr;
  const auto pid = vigil::events::RunningProcessID(*PSN);
  if (!pid) return procNotFound;
  vigil::events::ActivateProcessWindow(*pid);
  return noErr;
}

extern "C" OSErr GetCurrentProcess(ProcessSerialNumber *PSN) {
  if (PSN == nullptr) return paramErr;
  const auto self = vigil::events::SerialNumberOfProcess(getpid());
  if (!self) return procNotFound;
  *PSN = *self;
  return noErr;
}

extern "C" OSErr GetFrontProcess(ProcessSerialNumber *PSN) {
  if (PSN == nullptr) return paramErr;
  const auto pid = vigil::events::ActiveWindowProcess();
  // With no display or no active window, this process counts as the front one.
  if (!pid) return GetCurrentProcess(PSN);
  // A window is active: its process is in front, whether we can name it or not.
  const auto front = *pid > 0 ? vigil::events::SerialNumberOfProcess(*pid) : std::nullopt;
  *PSN = front.value_or(ProcessSerialNumber{0, kNoProcess});
  return front ? noErr : procNotFound;
}

extern "C" OSErr SameProcess(const ProcessSerialNumber *PSN1, const ProcessSerialNumber *PSN2,
                             Boolean *result) {
  if (PSN1 == nullptr || PSN2 == nullptr || result == nullptr) return paramErr;
  const auto first = vigil::events::RunningProcessID(*PSN1);
  const auto second = vigil::events::RunningProcessID(*PSN2);
  // If either number names an ended process, the answer is procNotFound and *result is not
  // written.
  if (!first || !second) return procNotFound;
  *result = *first == *second;
  return noErr;
}
