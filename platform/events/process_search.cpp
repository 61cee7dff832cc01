#include "platform/events/process_search.hpp"

#include "platform/core/result_codes.h"
#include "platform/events/application_database.hpp"
#include "platform/events/file_manager_service.hpp"
#include "platform/events/process_names.hpp"
#include "platform/events/process_numbers.hpp"
#include "platform/events/process_table.hpp"
#include "platform/events/session_bus.hpp"

namespace vigil::events {

OSErr FindProcessNamed(const std::function<bool(ConstStr255Param name)> &match,
                       ProcessSerialNumber *outProcess) {
  const auto applications = desktop::xdg::InstalledApplications::Current();
  pid_t after = 0;
  while (const auto pid = NextProcessID(after)) {
    after = *pid;
    // The short name costs the kernel less than the whole status, which only
    // the process found needs. A process that ended since the listing is
    // passed over.
    const auto kernelName = KernelNameOfProcess(*pid);
    if (!kernelName) continue;
    Str31 name;
    StoreProcessName(NameOfProcess(*pid, *kernelName, *applications), name);
    if (!match(name)) continue;
    if (const auto status = ReadProcessStatus(*pid)) {
      *outProcess = SerialNumberOf(*status);
      return noErr;
    }
  }
  return procNotFound;
}

OSErr FindProcessOfTypeAndCreator(OSType type, OSType creator, ProcessSerialNumber *outProcess) {
  const auto fileManager = SessionBusNameOwnerProcess(kFileManagerBusName);
  pid_t after = 0;
  while (const auto pid = NextProcessID(after)) {
    after = *pid;
    const bool isFileManager = fileManager == *pid;
    if (type != 0 && ProcessTypeOf(isFileManager) != type) continue;
    // The program file is read only when the creator matters.
    if (creator != 0 && creator != ProcessSignatureOf(*pid, isFileManager)) continue;
    // A process that ended since the listing is passed over.
    if (const auto status = ReadProcessStatus(*pid)) {
      if (outProcess != nullptr) *outProcess = SerialNumberOf(*status);
      return noErr;
    }
  }
  return procNotFound;
}

}  // namespace vigil::events
