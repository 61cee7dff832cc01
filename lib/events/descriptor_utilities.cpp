/*
 * Reads file lists out of descriptor lists, builds such lists, copies descriptor data into
 * handles, and puts text into an event as a UTF-16 parameter. AEGetNthFSSpec takes 'fss ' items as
 * they are and resolves alias records through ResolveAliasDesc, which AEGetNthFSRef also uses. The
 * array readers run one of them per item through FillArray, which owns the new handle until every
 * item has succeeded. Each descriptor fetched along the way is disposed of before returning,
 * whatever the result.
 */
#include "lib/events/descriptor_utilities.h"

#include "platform/core/result_codes.h"
#include "platform/files/alias_records.h"
#include "platform/files/catalog.h"
#include "platform/memory/handles.h"
#include "platform/text/mac_roman.hpp"

#include <cstring>
#include <new>
#include <string>

namespace {

// Copies the alias descriptor's bytes into a new handle, treats that handle as an alias record and
// resolves it into *ref; the changed flag is dropped. After allocation succeeds, the handle is
// disposed of on every path. A failed allocation answers the memory manager's last error.
OSErr ResolveAliasDesc(const AEDesc &alias, FSRef *ref) {
  const Size size = AEGetDescDataSize(&alias);
  Handle record = NewHandle(size);
  if (record == nullptr) return MemError();
  OSErr error = AEGetDescData(&alias, *record, size);
  Boolean changed = false;
  if (error == noErr) {
    error = FSResolveAlias(nullptr, reinterpret_cast<AliasHandle>(record), ref, &changed);
  }
  DisposeHandle(record);
  return error;
}

// Fills a new temporary handle with count items of itemSize bytes each.
template <typename Reader>
OSErr FillArray(const AEDesc *list, Handle *outHandle, long *outCount, Size itemSize,
                Reader read) {
  // A null list or handle pointer answers paramErr before *outHandle is touched. Past this point
  // *outHandle is null, so any failure below leaves it null.
  if (list == nullptr || outHandle == nullptr) return paramErr;
  *outHandle = nullptr;
  long count = 0;
  if (const OSErr error = AECountItems(list, &count); error != noErr) return error;
  OSErr error = noErr;
  // For 3 FSSpecs of 70 bytes this asks for 210 bytes; a list with no items asks for an empty
  // handle. A failed allocation answers memFullErr, whatever error was set.
  Handle handle = TempNewHandle(count * itemSize, &error);
  if (handle == nullptr) return memFullErr;
  // List indexes start at 1 and slots at 0, so item 3 lands at offset 2 × 70 = 140.
  for (long index = 1; index <= count; ++index) {
    error = read(index, *handle + (index - 1) * itemSize);
    // The first failing item disposes of the partial array, and its error is the answer; *outCount
    // is left as it was.
    if (error != noErr) {
      DisposeHandle(handle);
      return error;
    }
  }
  *outHandle = handle;
  if (outCount != nullptr) *outCount = count;
  return noErr;
}

}  // namespace

extern "C" OSErr AEGetNthFSSpec(const AEDesc *list, long index, FSSpec *outSpec) {
  // Zero-initialized, so a failure copies zeroes to *outSpec.
  FSSpec fileSpec{};
  AEDesc item{typeNull, nullptr};
  // typeWildCard fetches the item without coercion, so the item's own type picks the branch below.
  OSErr error = AEGetNthDesc(list, index, typeWildCard, nullptr, &item);
  if (error == noErr) {
    if (item.descriptorType == typeFSS) {
      error = errAEBadListItem;
      // An 'fss ' item whose data is not exactly sizeof(FSSpec) bytes keeps errAEBadListItem.
      if (AEGetDescDataSize(&item) == sizeof fileSpec) error = AEGetDescData(&item, &fileSpec, sizeof fileSpec);
    } else if (item.descriptorType == typeAlias) {
      FSRef ref;
      error = ResolveAliasDesc(item, &ref);
      // With an empty info bitmap, the catalog call only fills the FSSpec of the resolved ref.
      if (error == noErr) error = FSGetCatalogInfo(&ref, 0, nullptr, nullptr, &fileSpec, nullptr);
    } else {
      error = errAECoercionFail;
    }
  }
  AEDisposeDesc(&item);
  // Written whether or not the call succeeded; a null outSpec discards the result.
  if (outSpec != nullptr) std::memcpy(outSpec, &fileSpec, sizeof fileSpec);
  return error;
}

extern "C" OSErr AEGetNthFSRef(const AEDesc *list, long index, FSRef *outRef) {
  if (list == nullptr || outRef == nullptr) return paramErr;
  AEDesc alias{typeNull, nullptr};
  // Asking for typeAlias makes the list coerce the item, so an 'fss ' item fails here with
  // errAECoercionFail.
  OSErr error = AEGetNthDesc(list, index, typeAlias, nullptr, &alias);
  if (error == noErr) error = ResolveAliasDesc(alias, outRef);
  AEDisposeDesc(&alias);
  return error;
}

extern "C" OSErr AEGetFSSpecArray(const AEDesc *list, Handle *outHandle, long *outCount) {
  // Each FSSpec is written straight into its slot of the handle.
  return FillArray(list, outHandle, outCount, sizeof(FSSpec), [list](long index, Ptr slot) {
    return AEGetNthFSSpec(list, index, reinterpret_cast<FSSpec *>(slot));
  });
}

extern "C" OSErr AEGetFSRefArray(const AEDesc *list, Handle *outHandle, long *outCount) {
  return FillArray(list, outHandle, outCount, sizeof(FSRef), [list](long index, Ptr slot) {
    // Resolves into a local ref and copies it into the slot only on success.
    FSRef ref;
    const OSErr error = AEGetNthFSRef(list, index, &ref);
    if (error == noErr) std::memcpy(slot, &ref, sizeof ref);
    return error;
  });
}

extern "C" OSErr AEBuildFSSpecListDesc(const FSSpec *fileSpecs, long count, AEDesc *outList) {
  // A null array is allowed only when count is 0, which yields an empty list.
  if (outList == nullptr || (fileSpecs == nullptr && count > 0) || count < 0) return paramErr;
  OSErr error = AECreateList(nullptr, 0, false, outList);
  for (long index = 0; error == noErr && index < count; ++index) {
    // Index 0 appends, so the items keep the array's order.
    error = AEPutPtr(outList, 0, typeFSS, &fileSpecs[index], sizeof(FSSpec));
  }
  // On failure outList is disposed of, so no partial list is left behind.
  if (error != noErr) AEDisposeDesc(outList);
  return error;
}

extern "C" OSErr AEGetDescDataHandle(const AEDesc *descriptor, Handle *outHandle) {
  if (descriptor == nullptr || outHandle == nullptr) return paramErr;
  const Size size = AEGetDescDataSize(descriptor);
  Handle handle = NewHandle(size);
  // An allocation failure answers memFullErr and leaves *outHandle untouched; a failed data copy
  // disposes of the handle first.
  if (handle == nullptr) return memFullErr;
  const OSErr error = AEGetDescData(descriptor, *handle, size);
  if (error != noErr) {
    DisposeHandle(handle);
    return error;
  }
  *outHandle = handle;
  return noErr;
}

extern "C" OSErr AEGetDescDataCompat(const AEDesc *descriptor, void *buffer, Size size) {
  return AEGetDescData(descriptor, buffer, size);
}

extern "C" OSErr AEPutCFStringKey(AppleEvent *event, AEKeyword keyword, CFStringRef string) {
  if (event == nullptr || string == nullptr) return paramErr;
  // Only the string's direct UTF-8 pointer is used; when the string offers none, the call answers
  // memFullErr without converting.
  const char *utf8 = CFStringGetCStringPtr(string, kCFStringEncodingUTF8);
  if (utf8 == nullptr) return memFullErr;
  try {
    const auto units = vigil::text::Utf8ToUtf16(utf8);
    if (!units) return paramErr;
    // The size is in bytes: 7 UTF-16 units give 14.
    return AEPutParamPtr(event, keyword, typeUnicodeText, units->data(),
                         static_cast<Size>(units->size() * sizeof(char16_t)));
  } catch (const std::bad_alloc &) {
    return memFullErr;
  }
}
