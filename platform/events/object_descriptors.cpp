/*
 * Builds an object specifier. The desired class, container, key form and key data are put into a
 * keyed record, and the record is then coerced to typeObjectSpecifier into the output.
 */
#include "platform/events/object_descriptors.h"

#include "platform/core/result_codes.h"

extern "C" OSErr CreateObjSpecifier(DescType desiredClass, AEDesc *theContainer, DescType keyForm,
                                    AEDesc *keyData, Boolean disposeInputs,
                                    AEDesc *outDescriptor) {
  // A null pointer gives paramErr, but the code still runs to the end so that disposeInputs is
  // honoured.
  OSErr error = outDescriptor != nullptr && theContainer != nullptr && keyData != nullptr
                    ? noErr
                    : paramErr;
  AEDesc record{typeNull, nullptr};
  if (error == noErr) error = AECreateList(nullptr, 0, true, &record);
  if (error == noErr) {
    error = AEPutKeyPtr(&record, keyAEDesiredClass, typeType, &desiredClass, sizeof desiredClass);
  }
  if (error == noErr) error = AEPutKeyDesc(&record, keyAEContainer, theContainer);
  if (error == noErr) error = AEPutKeyPtr(&record, keyAEKeyForm, typeEnumerated, &keyForm, sizeof keyForm);
  if (error == noErr) error = AEPutKeyDesc(&record, keyAEKeyData, keyData);
  if (error == noErr) error = AECoerceDesc(&record, typeObjectSpecifier, outDescriptor);
  // The temporary record is disposed on every path; the caller receives only the coerced
  // descriptor.
  AEDisposeDesc(&record);
  if (disposeInputs) {
    if (theContainer != nullptr) AEDisposeDesc(theContainer);
    // The inputs are disposed whether or not building succeeded.
    if (keyData != nullptr) AEDisposeDesc(keyData);
  }
  return error;
}
