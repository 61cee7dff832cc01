/*
 * Chooses the name shown for a process and stores names as Str31. The name of the desktop entry is
 * used when an installed application starts the process's executable; otherwise the kernel name is
 * used.
 */
#include "platform/events/process_names.hpp"

#include "platform/events/process_table.hpp"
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
  // The whole name is converted at once. If that fails or gives nothing, ASCII characters are kept
  // and every other byte becomes '?'.
  std::string roman = text::Utf8ToMacRoman(name).value_or(std::string());
  if (roman.empty()) {
    for (const char c : name) roman += static_cast<unsigned char>(c) < 0x80 ? c : '?';
  }
  // Long names are cut: a 40-byte name is stored with length 31.
  const size_t length = std::min<size_t>(roman.size(), 31);
  out[0] = static_cast<unsigned char>(length);
  // Builds and sends calls to the desktop's file manager over the session bus. Each call carries
  // an array of file URIs and then an empty startup ID. ShowItemsInFileManager is CallFileManager
  // with the method ShowItems. Failing to build the message gives memFullErr; otherwise the answer
  // is CallOnSessionBus's.
  std::memcpy(out + 1, roman.data(), length);
}

}  // namespace vigil::events
