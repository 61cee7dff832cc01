/*
 * Carries out the file manager's set-data request on a process's visible property. The nested
 * object specifiers are decoded to get the process name. The process list is then walked, and when
 * the value is false the windows of each process with that name are iconified.
 */
#include "platform/events/process_hiding.hpp"

#include "platform/core/result_codes.h"
#include "platform/events/object_descriptors.h"
#include "platform/events/process_numbers.hpp"
#include "platform/events/processes.h"
#include "platform/events/x_display.hpp"

#include <cstdlib>
#include <cstring>
#include <string>

namespace vigil::events {
namespace {

// The name of the process whose visibility the objectDescriptor names.
std::optional<std::string> ProcessNameOf(const EventItem &directObject) {
  // The expected shape has two levels: the pVisible property of a process whose key data is its
  // name.
  if (directObject.type != typeObjectSpecifier) return std::nullopt;
  const auto property = DecodeEventItems(directObject.bytes);
  if (!property || WordOfItem(FindEventItem(*property, false, keyAEDesiredClass)) != cProperty ||
      WordOfItem(FindEventItem(*property, false, keyAEKeyData)) != pVisible) {
    return std::nullopt;
  }
  const EventItem *container = FindEventItem(*property, false, keyAEContainer);
  if (container == nullptr || container->type != typeObjectSpecifier) return std::nullopt;
  const auto process = DecodeEventItems(container->bytes);
  if (!process || WordOfItem(FindEventItem(*process, false, keyAEDesiredClass)) != cProcess ||
      WordOfItem(FindEventItem(*process, false, keyAEKeyForm)) != formName) {
    return std::nullopt;
  }
  const EventItem *name = FindEventItem(*process, false, keyAEKeyData);
  if (name == nullptr || name->type != typeChar) return std::nullopt;
  // The name bytes are taken as they are, with no conversion, and are later compared byte for byte
  // with the Str31 process names.
  return std::string(name->bytes.begin(), name->bytes.end());
}

}  // namespace

OSErr HideProcessNamedInEvent(const std::vector<EventItem> &items) {
  const EventItem *directObject = FindEventItem(items, false, keyDirectObject);
  const EventItem *data = FindEventItem(items, false, keyAEData);
  // Both the direct object and the new value are required.
  if (directObject == nullptr || data == nullptr) return errAEDescNotFound;
  const auto name = ProcessNameOf(*directObject);
  if (!name) return errAENoSuchObject;
  // The boolean value must be exactly one byte.
  if (data->type != typeBoolean || data->bytes.size() != 1) return errAEWrongDataType;
  const char *display = std::getenv("DISPLAY");
  // The display is checked before the walk, so without one even a request to show a process gives
  // unimpErr.
  if (display == nullptr || *display == '\0') return unimpErr;
  bool found = false;
  ProcessSerialNumber psn{0, kNoProcess};
  // Starting from kNoProcess, the loop steps through the process list until GetNextProcess returns
  // an error.
  while (GetNextProcess(&psn) == noErr) {
    Str31 processName{};
    ProcessInfoRec info{};
    info.processInfoLength = sizeof info;
    info.processName = processName;
    if (GetProcessInformation(&psn, &info) != noErr) continue;
    // The Str31 has a length byte followed by the name bytes.
    if (std::string(reinterpret_cast<char *>(processName + 1), processName[0]) != *name) continue;
    found = true;
    // A true value only marks the name as found; nothing else is done.
    if (data->bytes[0] == 0) {
      const auto pid = RunningProcessID(psn);
      // A process with no pid is skipped. The first failure to iconify returns unimpErr, and
      // processes iconified before it stay iconified.
      if (pid && !IconifyProcessWindows(*pid)) return unimpErr;
    }
  }
  return found ? noErr : procNotFound;
}

}  // namespace vigil::events
