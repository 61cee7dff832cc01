// Delivering events: to the program's own handlers, to the desktop's services
// for the file manager, or to another process.
#include "platform/core/four_char_code.h"
#include "platform/core/result_codes.h"
#include "platform/events/apple_events.h"
#include "platform/events/desktop_requests.hpp"
#include "platform/events/event_documents.hpp"
#include "platform/events/event_handlers.hpp"
#include "platform/events/event_items.hpp"
#include "platform/events/file_manager_service.hpp"
#include "platform/events/process_hiding.hpp"
#include "platform/events/process_numbers.hpp"
#include "platform/events/session_bus.hpp"
#include "platform/files/file_uris.hpp"
#include "platform/xdg/default_applications.hpp"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

using vigil::events::EventItem;
using vigil::events::FindEventItem;
using vigil::events::WordOfItem;

namespace {

// The wait used when the sender asks for the default time-out; the next constant caps every wait,
// including "no time-out", at one minute.
constexpr int kDefaultTimeoutMilliseconds = 5'000;
constexpr int kLongestTimeoutMilliseconds = 60'000;
constexpr FourCharCode kFileManagerSignature = VIGIL_FOUR_CHAR_CODE('M', 'A', 'C', 'S');

// The longest wait for an answer, from the sender's time-out in ticks.
int TimeoutMilliseconds(SInt32 ticks) {
  if (ticks == kAEDefaultTimeout) return kDefaultTimeoutMilliseconds;
  if (ticks == kNoTimeOut) return kLongestTimeoutMilliseconds;
  // There are 60 ticks to a second, so 30 ticks give 500 ms and 7200 ticks give 120000 ms, which
  // is capped to 60000. The 64-bit product keeps a large tick count from overflowing before the
  // cap.
  return static_cast<int>(std::min<SInt64>(SInt64{ticks} * 1000 / 60, kLongestTimeoutMilliseconds));
}

enum class Receiver { kSelf, kFileManager, kOther };

struct Target {
  Receiver receiver = Receiver::kOther;
  pid_t pid = 0;
};

// The program itself is matched by its own pid. The file manager is the process that owns the
// file-manager bus name at this moment. Anything else is another process.
Target TargetOfProcess(pid_t pid) {
  if (pid == getpid()) return {Receiver::kSelf, pid};
  if (vigil::events::SessionBusNameOwnerProcess(vigil::events::kFileManagerBusName) == pid) {
    return {Receiver::kFileManager, pid};
  }
  return {Receiver::kOther, pid};
}

// Where an address leads; numeric descriptors are in the machine's byte order.
OSErr TargetOf(const EventItem *address, Target *target) {
  // A null address means the event has no address attribute.
  if (address == nullptr) return errAEUnknownAddressType;
  switch (address->type) {
    case typeApplSignature:
      // Only the file manager can be reached by signature. Its pid stays 0 because
      // SendToFileManager reaches it through the session bus, not by process.
      if (WordOfItem(address) != kFileManagerSignature) return procNotFound;
      *target = {Receiver::kFileManager, 0};
      return noErr;
    case typeProcessSerialNumber: {
      ProcessSerialNumber psn{};
      // The size is checked before the copy so that a short or long descriptor is never read as a
      // serial number.
      if (address->bytes.size() != sizeof psn) return paramErr;
      std::memcpy(&psn, address->bytes.data(), sizeof psn);
      const auto pid = vigil::events::RunningProcessID(psn);
      if (!pid) return procNotFound;
      *target = TargetOfProcess(*pid);
      return noErr;
    }
    case typeKernelProcessID: {
      const auto pid = static_cast<pid_t>(WordOfItem(address));
      // kill with signal 0 only probes the process. A failure other than ESRCH, such as a
      // permission error, still means the process exists, so it is accepted.
      if (pid <= 0 || (kill(pid, 0) != 0 && errno == ESRCH)) return procNotFound;
      *target = TargetOfProcess(pid);
      return noErr;
    }
    default:
      return errAEUnknownAddressType;
  }
}

// Events to the program itself reach its handler at once, as a copy that
// names the sender.
OSErr SendToSelf(const AppleEvent &event, AEEventClass eventClass, AEEventID eventID,
                 AppleEvent *reply, AESendMode sendMode) {
  // The attribute is added to a copy, so the caller's event is left unchanged.
  AppleEvent copy{typeNull, nullptr};
  OSErr error = AEDuplicateDesc(&event, &copy);
  // If no serial number is found for this process, the sender is named as kCurrentProcess.
  ProcessSerialNumber self{0, kCurrentProcess};
  if (error == noErr) {
    if (const auto psn = vigil::events::SerialNumberOfProcess(getpid())) self = *psn;
    error = AEPutAttributePtr(&copy, keyOriginalAddressAttr, typeProcessSerialNumber, &self,
                              sizeof self);
  }
  // A reply is built only when the sender both waits for one and passes somewhere to put it.
  const bool wantsReply = (sendMode & kAEWaitReply) == kAEWaitReply && reply != nullptr;
  if (error == noErr && wantsReply) {
    AEAddressDesc address{typeNull, nullptr};
    error = AECreateDesc(typeProcessSerialNumber, &self, sizeof self, &address);
    if (error == noErr) {
      AEReturnID returnID = 0;
      // The result is ignored: returnID stays 0 when the event has no return ID, and the answer
      // carries it so the sender can match the answer to its event.
      AEGetAttributePtr(&copy, keyReturnIDAttr, typeSInt16, nullptr, &returnID, sizeof returnID,
                        nullptr);
      error = AECreateAppleEvent(kCoreEventClass, kAEAnswer, &address, returnID, kAnyTransactionID,
                                 reply);
    }
    // The address is disposed on both paths, whether or not the answer was created.
    AEDisposeDesc(&address);
  }
  if (error == noErr) {
    error = vigil::events::DispatchToHandler(eventClass, eventID, copy, wantsReply ? reply : nullptr);
    // A handler's error is recorded in the reply under keyErrorNumber and is also returned.
    if (error != noErr && wantsReply) {
      const SInt32 number = error;
      AEPutParamPtr(reply, keyErrorNumber, typeSInt32, &number, sizeof number);
    }
  }
  // The copy is disposed on every path, including failures before dispatch.
  AEDisposeDesc(&copy);
  return error;
}

std::vector<std::string> UrisOf(const std::vector<std::string> &paths) {
  std::vector<std::string> uris;
  for (const std::string &path : paths) uris.push_back(vigil::files::FileUriFromPath(path));
  return uris;
}

// Opening as a double-click would: folders in the file manager, files with
// their default applications (the freedesktop.org default-application lookup).
OSErr OpenItems(const std::vector<std::string> &paths, int timeout) {
  for (const std::string &path : paths) {
    struct stat status {};
    // A path that stat cannot read counts as a file and goes to the default-application lookup.
    const bool folder = stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    if (!folder) {
      // The first failure stops the loop. Items opened before it stay open.
      if (!vigil::desktop::xdg::OpenWithDefaultApplication(path)) return errAEEventNotHandled;
      continue;
    }
    const OSErr error = vigil::events::ShowFoldersInFileManager(
        {vigil::files::FileUriFromPath(path)}, timeout);
    if (error != noErr) return error;
  }
  return noErr;
}

OSErr SendToFileManager(const std::vector<EventItem> &items, AEEventClass eventClass,
                        AEEventID eventID, int timeout) {
  using vigil::events::PowerRequest;
  // Pulls the document paths out of the event and runs the action on them; an extraction error is
  // returned before the action runs.
  const auto documents = [&](auto action) -> OSErr {
    std::vector<std::string> paths;
    if (const OSErr error = vigil::events::DocumentPathsOfEvent(items, &paths); error != noErr) {
      return error;
    }
    return action(paths);
  };
  if (eventClass == kAEMiscStandards && eventID == kAEMakeObjectsVisible) {
    return documents([&](const std::vector<std::string> &paths) {
      return vigil::events::ShowItemsInFileManager(UrisOf(paths), timeout);
    });
  }
  if (eventClass == kCoreEventClass && eventID == kAEOpenDocuments) {
    return documents([&](const std::vector<std::string> &paths) { return OpenItems(paths, timeout); });
  }
  // The set-data event is taken as a request to hide a process.
  if (eventClass == kAECoreSuite && eventID == kAESetData) {
    return vigil::events::HideProcessNamedInEvent(items);
  }
  if (eventClass != kAEFinderEvents) return errAEEventNotHandled;
  switch (eventID) {
    // An update request is accepted without doing anything.
    case kAEUpdate:
      return noErr;
    case kAEShutDown:
      return vigil::events::RequestPower(PowerRequest::kPowerOff, timeout);
    case kAERestart:
      return vigil::events::RequestPower(PowerRequest::kReboot, timeout);
    case kAESleep:
      return vigil::events::RequestPower(PowerRequest::kSuspend, timeout);
    case kAEQuitAll:
      return vigil::events::RequestLogOut(timeout);
    default:
      return errAEEventNotHandled;
  }
}

OSErr SendToOther(pid_t pid, AEEventClass eventClass, AEEventID eventID) {
  // Only a quit request reaches another process, and it is delivered as SIGTERM.
  if (eventClass != kCoreEventClass || eventID != kAEQuitApplication) return errAEEventNotHandled;
  if (kill(pid, SIGTERM) == 0) return noErr;
  // A process that has vanished gives procNotFound. Other failures, such as a permission error,
  // give errAEEventNotHandled.
  return errno == ESRCH ? procNotFound : errAEEventNotHandled;
}

}  // namespace

extern "C" OSErr AESend(const AppleEvent *theAppleEvent, AppleEvent *reply, AESendMode sendMode,
                        AESendPriority, SInt32 timeOutInTicks, AEIdleUPP, AEFilterUPP) {
  // The reply is cleared first, so on every early return the caller holds a null descriptor.
  if (reply != nullptr) *reply = {typeNull, nullptr};
  const auto items = vigil::events::ItemsOfEvent(theAppleEvent);
  if (!items) return errAENotAEDesc;
  if (timeOutInTicks < kNoTimeOut) return paramErr;
  Target target;
  if (const OSErr error = TargetOf(FindEventItem(*items, true, keyAddressAttr), &target);
      error != noErr) {
    return error;
  }
  const AEEventClass eventClass = WordOfItem(FindEventItem(*items, true, keyEventClassAttr));
  const AEEventID eventID = WordOfItem(FindEventItem(*items, true, keyEventIDAttr));
  switch (target.receiver) {
    case Receiver::kSelf:
      return SendToSelf(*theAppleEvent, eventClass, eventID, reply, sendMode);
    case Receiver::kFileManager:
      // Only the file-manager route uses the time-out; the other two routes return without waiting
      // on another process.
      return SendToFileManager(*items, eventClass, eventID, TimeoutMilliseconds(timeOutInTicks));
    case Receiver::kOther:
      return SendToOther(target.pid, eventClass, eventID);
  }
  // Reached only if the receiver holds a value outside the three enumerators.
  return errAEEventNotHandled;
}
