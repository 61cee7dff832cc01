/*
 * Prints formats taken from 'TEXT' resources. The lookup sits in one global that
 * SetTextResourceLookup swaps. GetTextFormatted fetches the resource through that lookup, copies
 * the format out and disposes of the resource, then prints into a new temporary handle.
 */
#include "lib/format/text_resources.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "lib/format/resource_string_lookups.hpp"
#include "lib/memory/relocatable_blocks.h"
#include "platform/core/result_codes.h"
#include "platform/memory/handles.h"

namespace {

// The current resource file's 'TEXT' resources until a caller installs its own
// lookup.
TextResourceLookup gLookup = vigil::format::TextResourceCopy;

}  // namespace

extern "C" TextResourceLookup SetTextResourceLookup(TextResourceLookup lookup) {
  const TextResourceLookup previous = gLookup;
  gLookup = lookup;
  return previous;
}

extern "C" OSErr GetTextFormatted(SInt16 resourceID, UInt32 extraBytes, Handle *outHandle, ...) {
  if (outHandle == nullptr) return paramErr;
  Handle resource = nullptr;
  // A removed lookup, a lookup that fails and a lookup that answers null all give resNotFound.
  if (gLookup == nullptr || gLookup(resourceID, &resource) != noErr || resource == nullptr) {
    return resNotFound;
  }
  // The format as a terminated string, read only within the resource's bytes.
  const Size resourceSize = GetHandleSize(resource);
  const std::string format(*resource, strnlen(*resource, static_cast<std::size_t>(resourceSize)));
  DisposeHandle(resource);

  Handle text = nullptr;
  if (OSStatus error = NewHandleTemp(resourceSize + Size(extraBytes), &text)) return OSErr(error);
  // The handle is locked while vsnprintf writes through *text, then put back to its earlier state.
  const SInt8 state = HGetStateAndLock(text);
  const Size capacity = GetHandleSize(text);
  if (capacity > 0) {
    va_list values;
    va_start(values, outHandle);
    std::vsnprintf(*text, static_cast<std::size_t>(capacity), format.c_str(), values);
    va_end(values);
  }
  HSetState(text, state);
  *outHandle = text;
  return noErr;
}
