#include "platform/events/process_names.hpp"

#include "platform/core/result_codes.h"
#include "platform/events/process_numbers.hpp"
#include "platform/text/mac_roman.hpp"

#include <algorithm>
#include <cstring>

namespace vigil::events {

std::string NameOfProcess(pid_t pid, const std::string &kernelName,
                          const desktop::xdg::InstalledApplications &applications) {
  // Most processes are started by no entry: their arguments are not read.
  const auto executable = ExecutableOfProcess(pid);
  if (executable && applications.Starts(*executable)) {
    if (auto name = applications.NameOf(*executable, ArgumentsOfProcess(pid))) return *name;
  }
  return kernelName;
}

void StoreProcessName(const std::string &name, StringPtr out) {
  std::string roman = text::Utf8ToMacRoman(name).value_or(std::string());
  if (roman.empty()) {
    for (const char c : name) roman += static_cast<unsigned char>(c) < 0x80 ? c : '?';
  }
  const size_t length = std::min<size_t>(roman.size(), 31);
  out[0] = static_cast<unsigned char>(length);
  std::memcpy(out + 1, roman.data(), length);
}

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

}  // namespace vigil::events
