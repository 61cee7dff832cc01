/*
 * Wraps Apple Event calls for sending events to this program or to another process, plus small
 * tasks for event handlers. Each sender first resolves its target with ProcessAddress. It then
 * gives SendEvent a lambda that fills in the parameters of the event being built. The stub
 * handlers answer fixed errors, and the idle routine lets a key press cancel a wait.
 */
#include "lib/events/self_events.h"

#include "lib/events/event_sender.hpp"
#include "lib/events/keyboard_tests.h"
#include "platform/core/result_codes.h"

#include <sched.h>

#include <cstdint>

using vigil::events::ProcessAddress;
using vigil::events::SendEvent;

extern "C" OSErr AEHasRequiredParameters(const AppleEvent *event) {
  DescType type = 0;
  Size size = 0;
  // Asks only for type and size, with no buffer. Finding the attribute means the handler left a
  // parameter unread; its absence means none was missed.
  const OSErr error =
      AEGetAttributePtr(event, keyMissedKeywordAttr, typeWildCard, &type, nullptr, 0, &size);
  if (error == errAEDescNotFound) return noErr;
  if (error == noErr) return errAEParamMissed;
  return error;
}

extern "C" OSErr AESendToSelf(AEEventClass eventClass, AEEventID eventID, AEDesc *directObject,
                              AppleEvent *reply, AESendMode sendMode) {
  AEAddressDesc address{typeNull, nullptr};
  OSErr error = ProcessAddress(nullptr, &address);
  // Receives the answer when the caller passes no reply. It is disposed of below on every path,
  // including when the address could not be made.
  AppleEvent localReply{typeNull, nullptr};
  if (error == noErr) {
    error = SendEvent(
        &address, eventClass, eventID,
        [directObject](AppleEvent &event) {
          if (directObject == nullptr) return OSErr{noErr};
          return AEPutParamDesc(&event, keyDirectObject, directObject);
        },
        sendMode, kAEDefaultTimeout, reply != nullptr ? reply : &localReply);
  }
  AEDisposeDesc(&localReply);
  // The direct object is disposed of even when addressing or sending failed, so callers must not
  // use it after the call; the tests check that its dataHandle is null afterwards.
  if (directObject != nullptr) AEDisposeDesc(directObject);
  return error;
}

extern "C" OSErr AESendQuitApplicationToSelf(OSType saveOption) {
  return AESendQuitApplicationToProcess(nullptr, saveOption);
}

extern "C" OSErr AESendQuitApplicationToProcess(const ProcessSerialNumber *process,
                                                OSType saveOption) {
  AEAddressDesc address{typeNull, nullptr};
  if (const OSErr error = ProcessAddress(process, &address); error != noErr) return error;
  // kAENoReply returns without waiting for the handler. kAEAlwaysInteract lets the target interact
  // with the user about saving.
  return SendEvent(
      &address, kCoreEventClass, kAEQuitApplication,
      [saveOption](AppleEvent &event) {
        return AEPutParamPtr(&event, keyAESaveOptions, typeEnumerated, &saveOption,
                             sizeof saveOption);
      },
      kAENoReply | kAEAlwaysInteract, kAEDefaultTimeout);
}

extern "C" OSErr AESendOpenDocumentToSelf(const FSSpec *document) {
  // Checked before the address is made, so a null document returns -50 without building anything.
  if (document == nullptr) return paramErr;
  AEAddressDesc address{typeNull, nullptr};
  if (const OSErr error = ProcessAddress(nullptr, &address); error != noErr) return error;
  return SendEvent(
      &address, kCoreEventClass, kAEOpenDocuments,
      [document](AppleEvent &event) {
        // The whole FSSpec goes into the event as typeFSS bytes.
        return AEPutParamPtr(&event, keyDirectObject, typeFSS, document, sizeof *document);
      },
      kAENoReply, kAEDefaultTimeout);
}

extern "C" OSErr AEReturnEventNotHandled(const AppleEvent *, AppleEvent *, SRefCon) {
  return errAEEventNotHandled;
}

extern "C" OSErr AEReturnUserCanceled(const AppleEvent *, AppleEvent *, SRefCon) {
  return userCanceledErr;
}

extern "C" OSErr AEReturnRefConError(const AppleEvent *, AppleEvent *, SRefCon refcon) {
  // Passing through UInt16 keeps only the low 16 bits: a refcon of 0x1234FFD4 gives 0xFFD4, which
  // is -44 as an OSErr.
  return static_cast<OSErr>(static_cast<UInt16>(reinterpret_cast<std::uintptr_t>(refcon)));
}

extern "C" OSErr AEGetProcessAddressDesc(const ProcessSerialNumber *process,
                                         AEAddressDesc *outAddress) {
  if (outAddress == nullptr) return paramErr;
  return ProcessAddress(process, outAddress);
}

extern "C" OSErr AEGetSelfAddress(AEAddressDesc *outAddress) {
  return AEGetProcessAddressDesc(nullptr, outAddress);
}

extern "C" OSErr AEGetSenderProcess(const AppleEvent *event, ProcessSerialNumber *outProcess) {
  // outProcess is written only when the attribute was read and the pointer is non-null; on failure
  // it is left untouched.
  ProcessSerialNumber sender{0, kNoProcess};
  const OSErr error = AEGetAttributePtr(event, keyOriginalAddressAttr, typeProcessSerialNumber,
                                        nullptr, &sender, sizeof sender, nullptr);
  if (error == noErr && outProcess != nullptr) *outProcess = sender;
  return error;
}

extern "C" Boolean StandardAEInteractionIdleProc(EventRecord *theEvent, long *, void *) {
  // Only keyDown and autoKey events are checked, and IsCancelEvent decides among them. Any other
  // event, or a null one, yields the processor and keeps waiting.
  if (theEvent != nullptr && (theEvent->what == keyDown || theEvent->what == autoKey) &&
      IsCancelEvent(theEvent)) {
    return true;
  }
  sched_yield();
  return false;
}
