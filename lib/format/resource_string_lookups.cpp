/*
 * Wraps two resource-manager lookups. The string-list lookup reports an empty entry as
 * resNotFound. The TEXT copy finds the resource without loading it, then reads its bytes from disk
 * into a new handle that the caller owns.
 */
#include "lib/format/resource_string_lookups.hpp"

#include "platform/core/four_char_code.h"
#include "platform/memory/handles.h"
#include "platform/resources/resources.h"

namespace vigil::format {

OSErr StringListEntry(SInt16 listID, SInt16 index, StringPtr outString) {
  GetIndString(outString, listID, index);
  // An empty entry cannot be told apart from a missing one.
  return outString[0] != 0 ? OSErr(noErr) : OSErr(resNotFound);
}

OSErr TextResourceCopy(SInt16 resourceID, Handle *outText) {
  // Looked up without loading, so the resource's data does not stay in memory.
  SetResLoad(false);
  Handle resource = Get1Resource(VIGIL_FOUR_CHAR_CODE('T', 'E', 'X', 'T'), resourceID);
  // Loading is switched back on before the result is checked, so a missing resource does not leave
  // it off.
  SetResLoad(true);
  if (resource == nullptr) return resNotFound;
  const long size = GetResourceSizeOnDisk(resource);
  Handle copy = NewHandle(size);
  if (copy == nullptr) return MemError();
  ReadPartialResource(resource, 0, *copy, size);
  if (const OSErr error = ResError(); error != noErr) {
    // The copy is disposed on a read error, so the caller gets nothing to release.
    DisposeHandle(copy);
    return error;
  }
  *outText = copy;
  return noErr;
}

}  // namespace vigil::format
