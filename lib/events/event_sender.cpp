/*
 * Helpers that make and send one Apple event, and that make the address and alias descriptors such
 * events carry. SendEvent consumes the address it is given, lets a callback fill the event, and
 * disposes of the event whatever happens. The address helpers and AliasDescOfSpec return
 * descriptors that the caller then owns.
 */
#include "lib/events/event_sender.hpp"

#include "platform/core/result_codes.h"
#include "platform/events/processes.h"
#include "platform/files/alias_records.h"
#include "platform/files/catalog.h"
#include "platform/memory/handles.h"

namespace vigil::events {

OSErr SendEvent(AEAddressDesc *address, AEEventClass eventClass, AEEventID eventID,
                const std::function<OSErr(AppleEvent &)> &fill, AESendMode sendMode,
                SInt32 timeout, AppleEvent *reply) {
  AppleEvent event{typeNull, nullptr};
  OSErr error = AECreateAppleEvent(eventClass, eventID, address, kAutoGenerateReturnID,
                                   kAnyTransactionID, &event);
  // The address is disposed of right after creation, even when creation failed, so callers must
  // not use it afterwards.
  AEDisposeDesc(address);
  // A null fill sends the event with no parameters.
  if (error == noErr && fill) error = fill(event);
  if (error == noErr) {
    // No idle or filter procedure is given.
    error = AESend(&event, reply, sendMode, kAENormalPriority, timeout, nullptr, nullptr);
  }
  AEDisposeDesc(&event);
  return error;
}

OSErr SignatureAddress(OSType signature, AEAddressDesc *address) {
  return AECreateDesc(typeApplSignature, &signature, sizeof signature, address);
}

OSErr ProcessAddress(const ProcessSerialNumber *process, AEAddressDesc *address) {
  // A null process becomes {0, kCurrentProcess}, the current process.
  const ProcessSerialNumber psn = process != nullptr ? *process
                                                     : ProcessSerialNumber{0, kCurrentProcess};
  return AECreateDesc(typeProcessSerialNumber, &psn, sizeof psn, address);
}

OSErr AliasDescOfSpec(const FSSpec &item, AEDesc *result) {
  FSRef ref;
  OSErr error = FSpMakeFSRef(&item, &ref);
  AliasHandle alias = nullptr;
  if (error == noErr) error = FSNewAlias(nullptr, &ref, &alias);
  if (error != noErr) return error;
  const Handle data = reinterpret_cast<Handle>(alias);
  // Locked so the record cannot move while its bytes are read into the descriptor; the alias
  // handle is disposed of right after.
  HLock(data);
  error = AECreateDesc(typeAlias, *data, GetHandleSize(data), result);
  DisposeHandle(data);
  return error;
}

OSErr PutAliasOfSpec(AppleEvent &event, AEKeyword keyword, const FSSpec &item) {
  AEDesc alias{typeNull, nullptr};
  OSErr error = AliasDescOfSpec(item, &alias);
  if (error == noErr) error = AEPutParamDesc(&event, keyword, &alias);
  AEDisposeDesc(&alias);
  return error;
}

}  // namespace vigil::events
