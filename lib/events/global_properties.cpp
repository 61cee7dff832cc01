/*
 * Reads and sets a property of an application by sending it 'getd' or 'setd', with an object
 * specifier for that property as the direct object. TargetAddress gives each call its own address
 * descriptor for SendEvent to dispose of, so a caller's target is not consumed. Gets wait for the
 * reply and turn a handler's error number into the answer; sets are sent without a reply. The
 * process variants make a process address, pass it on to these, and dispose of it afterwards.
 */
#include "lib/events/global_properties.h"

#include "lib/events/event_sender.hpp"
#include "platform/core/result_codes.h"
#include "platform/events/object_descriptors.h"

using vigil::events::SendEvent;

namespace {

// The property of the application itself: class 'prop', form 'prop', key the
// property code, no container.
OSErr PutPropertyReference(AppleEvent &event, DescType property) {
  AEDesc container{typeNull, nullptr};
  AEDesc key{typeNull, nullptr};
  OSErr error = AECreateDesc(typeType, &property, sizeof property, &key);
  AEDesc objectDescriptor{typeNull, nullptr};
  if (error == noErr) {
    // disposeInputs is true, so CreateObjSpecifier takes over the key and the container; only the
    // failure branch below disposes of the key itself.
    error = CreateObjSpecifier(cProperty, &container, formPropertyID, &key, true, &objectDescriptor);
  } else {
    AEDisposeDesc(&key);
  }
  if (error == noErr) error = AEPutParamDesc(&event, keyDirectObject, &objectDescriptor);
  // objectDescriptor is disposed of whether or not it was put.
  AEDisposeDesc(&objectDescriptor);
  return error;
}

OSErr TargetAddress(const AEAddressDesc *target, AEAddressDesc *address) {
  if (target == nullptr) return vigil::events::ProcessAddress(nullptr, address);
  // Returns a copy, so SendEvent's disposal does not consume the caller's target.
  return AEDuplicateDesc(target, address);
}

}  // namespace

extern "C" OSErr AEGetGlobalProperty(const AEAddressDesc *target, DescType property,
                                     DescType desiredType, Size bufferSize, SInt32 timeout,
                                     void *buffer, Size *outActualSize) {
  // A null buffer is accepted only with bufferSize 0.
  if (bufferSize < 0 || (buffer == nullptr && bufferSize > 0)) return paramErr;
  AEAddressDesc address{typeNull, nullptr};
  if (const OSErr error = TargetAddress(target, &address); error != noErr) return error;
  AppleEvent reply{typeNull, nullptr};
  OSErr error = SendEvent(
      &address, kAECoreSuite, kAEGetData,
      [property](AppleEvent &event) { return PutPropertyReference(event, property); },
      kAEWaitReply, timeout, &reply);
  if (error == noErr) {
    SInt32 handlerError = noErr;
    // A keyErrorNumber that is present and non-zero wins over the direct object; if it is missing
    // or zero, the data is read.
    if (AEGetParamPtr(&reply, keyErrorNumber, typeSInt32, nullptr, &handlerError,
                      sizeof handlerError, nullptr) == noErr &&
        handlerError != noErr) {
      // The 32-bit number is narrowed to OSErr.
      error = static_cast<OSErr>(handlerError);
    } else {
      // The direct object is coerced to desiredType; at most bufferSize bytes are copied, and the
      // full size goes to outActualSize.
      error = AEGetParamPtr(&reply, keyDirectObject, desiredType, nullptr, buffer, bufferSize,
                            outActualSize);
    }
  }
  // reply stays typeNull when sending failed, and is disposed of either way.
  AEDisposeDesc(&reply);
  return error;
}

extern "C" OSErr AESetGlobalProperty(const AEAddressDesc *target, DescType property,
                                     DescType dataType, Size dataSize, const void *data) {
  if (dataSize < 0 || (data == nullptr && dataSize > 0)) return paramErr;
  AEAddressDesc address{typeNull, nullptr};
  if (const OSErr error = TargetAddress(target, &address); error != noErr) return error;
  // Sent without a reply, so a handler's error never reaches the caller.
  return SendEvent(
      &address, kAECoreSuite, kAESetData,
      [&](AppleEvent &event) {
        OSErr error = PutPropertyReference(event, property);
        // The new value goes in as the keyAEData parameter, typed dataType.
        if (error == noErr) error = AEPutParamPtr(&event, keyAEData, dataType, data, dataSize);
        return error;
      },
      kAENoReply, kAEDefaultTimeout);
}

extern "C" OSErr AEGetProcessGlobalProperty(const ProcessSerialNumber *process, DescType property,
                                            DescType desiredType, Size bufferSize, SInt32 timeout,
                                            void *buffer, Size *outActualSize) {
  AEAddressDesc address{typeNull, nullptr};
  OSErr error = vigil::events::ProcessAddress(process, &address);
  if (error == noErr) {
    // AEGetGlobalProperty works on a duplicate of this address, so this function still disposes of
    // it.
    error = AEGetGlobalProperty(&address, property, desiredType, bufferSize, timeout, buffer,
                                outActualSize);
  }
  AEDisposeDesc(&address);
  return error;
}

extern "C" OSErr AESetProcessGlobalProperty(const ProcessSerialNumber *process, DescType property,
                                            DescType dataType, Size dataSize, const void *data) {
  AEAddressDesc address{typeNull, nullptr};
  OSErr error = vigil::events::ProcessAddress(process, &address);
  if (error == noErr) error = AESetGlobalProperty(&address, property, dataType, dataSize, data);
  AEDisposeDesc(&address);
  return error;
}
