/*
 * Sends commands to the program with signature 'MACS', addressing it by that signature.
 * SendToFinder makes the address and hands it to SendEvent, which disposes of it.
 * SendAliasToFinder puts the item in the direct object as an alias record. Item commands answer
 * paramErr for a null item before anything is made, and the session commands carry no parameters.
 */
#include "lib/events/finder_events.h"

#include "lib/events/event_sender.hpp"
#include "lib/events/process_utilities.h"
#include "platform/core/four_char_code.h"
#include "platform/core/result_codes.h"
#include "platform/files/catalog.h"

using vigil::events::SendEvent;

namespace {

constexpr OSType kFinderSignature = VIGIL_FOUR_CHAR_CODE('M', 'A', 'C', 'S');
// No reply; the user may be asked, and the receiver may come to the front.
constexpr AESendMode kInteractiveMode = kAENoReply | kAEAlwaysInteract | kAECanSwitchLayer;

OSErr SendToFinder(AEEventClass eventClass, AEEventID eventID,
                   const std::function<OSErr(AppleEvent &)> &fill, AESendMode mode) {
  AEAddressDesc address{typeNull, nullptr};
  // A failed address stops here, with nothing to dispose of.
  if (const OSErr error = AEGetFinderAddress(&address); error != noErr) return error;
  // Each send mode used here includes kAENoReply, and each send waits the default timeout.
  return SendEvent(&address, eventClass, eventID, fill, mode, kAEDefaultTimeout);
}

OSErr SendAliasToFinder(AEEventClass eventClass, AEEventID eventID, const FSSpec *item) {
  if (item == nullptr) return paramErr;
  return SendToFinder(
      eventClass, eventID,
      [item](AppleEvent &event) {
        return vigil::events::PutAliasOfSpec(event, keyDirectObject, *item);
      },
      kInteractiveMode);
}

}  // namespace

extern "C" OSErr AEGetFinderAddress(AEAddressDesc *outAddress) {
  if (outAddress == nullptr) return paramErr;
  return vigil::events::SignatureAddress(kFinderSignature, outAddress);
}

extern "C" OSErr AEFinderUpdateItem(const FSSpec *item) {
  if (item == nullptr) return paramErr;
  // The folder itself: its volume and directory ID with an empty name.
  FSSpec parent;
  const unsigned char empty[1] = {0};
  // A parent spec that cannot be made returns its error, and no event is sent.
  if (const OSErr error = FSMakeFSSpec(item->vRefNum, item->parID, empty, &parent);
      error != noErr) {
    return error;
  }
  return SendToFinder(
      kAEFinderEvents, kAEUpdate,
      [&parent](AppleEvent &event) {
        // The folder goes in as raw 'fss ' data, and the update is sent without interaction or
        // layer switching.
        return AEPutParamPtr(&event, keyDirectObject, typeFSS, &parent, sizeof parent);
      },
      kAENoReply);
}

extern "C" OSErr AEFinderShutDown(void) {
  // No fill, so the event has no parameters.
  return SendToFinder(kAEFinderEvents, kAEShutDown, nullptr, kInteractiveMode);
}

extern "C" OSErr AEFinderRestart(void) {
  return SendToFinder(kAEFinderEvents, kAERestart, nullptr, kInteractiveMode);
}

extern "C" OSErr AEFinderQuitAll(void) {
  return SendToFinder(kAEFinderEvents, kAEQuitAll, nullptr, kInteractiveMode);
}

extern "C" OSErr AEFinderSleep(void) {
  return SendToFinder(kAEFinderEvents, kAESleep, nullptr, kInteractiveMode);
}

extern "C" OSErr AEFinderOpenFSSpec(const FSSpec *item) {
  return SendAliasToFinder(kCoreEventClass, kAEOpenDocuments, item);
}

// Sends the same event as AEFinderOpenFSSpec.
extern "C" OSErr AEFinderOpenSelection(const FSSpec *item) { return AEFinderOpenFSSpec(item); }

extern "C" OSErr AEFinderRevealSelection(const FSSpec *item) {
  const OSErr error = SendAliasToFinder(kAEMiscStandards, kAEMakeObjectsVisible, item);
  if (error != noErr) return error;
  // The file manager is brought to the front only after the reveal was sent.
  return SwitchToFinderProcess();
}
