/*
 * Creates, disposes of and reads the data of descriptors, each a type code and a handle holding a
 * copy of the bytes, with a null handle for empty data. Disposal drops the remembered container
 * state of the handle before freeing it, so a later handle at the same address is not mistaken for
 * it.
 */
#include "platform/core/result_codes.h"
#include "platform/events/apple_events.h"
#include "platform/events/event_items.hpp"
#include "platform/memory/handles.h"

#include <algorithm>
#include <cstring>

using vigil::events::HandleBytes;

extern "C" OSErr AECreateDesc(DescType typeCode, const void *dataPtr, Size dataSize,
                              AEDesc *result) {
  if (result == nullptr) return paramErr;
  *result = {typeNull, nullptr};
  if (dataSize < 0 || (dataPtr == nullptr && dataSize > 0)) return paramErr;
  Handle data = nullptr;
  if (dataSize > 0) {
    data = vigil::events::NewHandleWithBytes(
        {static_cast<const UInt8 *>(dataPtr), static_cast<size_t>(dataSize)});
    if (data == nullptr) return MemError();
  }
  *result = {typeCode, data};
  return noErr;
}

extern "C" OSErr AEDisposeDesc(AEDesc *theAEDesc) {
  if (theAEDesc == nullptr) return paramErr;
  if (theAEDesc->dataHandle != nullptr) {
    vigil::events::ForgetContainer(theAEDesc->dataHandle);
    DisposeHandle(theAEDesc->dataHandle);
  }
  *theAEDesc = {typeNull, nullptr};
  return noErr;
}

extern "C" Size AEGetDescDataSize(const AEDesc *theAEDesc) {
  if (theAEDesc == nullptr) return 0;
  // Zero for a descriptor with no handle, since HandleBytes gives an empty span for a null handle.
  return static_cast<Size>(HandleBytes(theAEDesc->dataHandle).size());
}

extern "C" OSErr AEGetDescData(const AEDesc *theAEDesc, void *dataPtr, Size maximumSize) {
  if (theAEDesc == nullptr || maximumSize < 0 || (dataPtr == nullptr && maximumSize > 0)) {
    return paramErr;
  }
  const auto bytes = HandleBytes(theAEDesc->dataHandle);
  // Longer data is cut to fit and still returns noErr; for example, 10 bytes read into a 4-byte
  // buffer copies the first 4.
  const size_t count = std::min(bytes.size(), static_cast<size_t>(maximumSize));
  if (count > 0) std::memcpy(dataPtr, bytes.data(), count);
  return noErr;
}
