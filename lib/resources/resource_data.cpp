/*
 * Reads and writes resource data by type and ID, either in the current resource file or in a file
 * named by an FSSpec. WriteResourceData either overwrites a range of an existing resource through
 * WriteOver, resizing it to end where the write ends, or adds a zero-padded new resource through
 * WriteNew. FSpWriteResourceData opens or creates the file's fork with OpenOrCreate, replaces the
 * whole resource, and returns the result of closing the fork. ReplaceResource keeps the old
 * resource under a free ID until the new one is in place. Errors are read from ResError after each
 * resource call.
 */
#include "lib/resources/resource_data.h"

#include "lib/memory/memory_blocks.h"
#include "lib/memory/relocatable_blocks.h"
#include "lib/resources/temporary_resources.h"
#include "lib/resources/unloaded_lookup.hpp"
#include "platform/core/four_char_code.h"
#include "platform/files/catalog_changes.h"
#include "platform/files/item_creation.h"
#include "platform/memory/handles.h"
#include "platform/resources/resources.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

using vigil::resources::LookUpUnloaded;
using vigil::resources::OpenResourceFork;

namespace {

const unsigned char kNoName[1] = {0};

constexpr OSType kDefaultType = VIGIL_FOUR_CHAR_CODE('T', 'E', 'X', 'T');
constexpr OSType kDefaultCreator = VIGIL_FOUR_CHAR_CODE('M', 'P', 'S', ' ');

// Writes over the loaded data of an existing resource, which then ends where
// the written range ends.
OSErr WriteOver(Handle resource, SInt16 id, ConstStr255Param name, long offset,
                const void *data, long length) {
  // The resource is set to exactly end bytes. Offset 2000 and length 3 on a 3000-byte resource
  // shrink it by 997 to 2003 bytes, dropping everything after the write.
  const long end = offset + length;
  const Size size = GetHandleSize(resource);
  if (size != end) {
    if (const OSStatus error = AdjustHandleSize(resource, end - size, true, nullptr)) {
      return OSErr(error);
    }
  }
  // The copy comes after the resize, so the whole target range exists.
  if (length > 0) std::memcpy(*resource + offset, data, static_cast<size_t>(length));
  ChangedResource(resource);
  if (const OSErr error = ResError(); error != noErr) {
    ReleaseResource(resource);
    return error;
  }
  // A null name leaves the resource's ID and name as they are.
  if (name != nullptr) SetResInfo(resource, id, name);
  WriteResource(resource);
  return ResError();
}

// Adds a new resource of end bytes, zero before offset, and writes it.
OSErr WriteNew(ResType type, SInt16 id, ConstStr255Param name, long offset, const void *data,
               long length, Handle *added) {
  Handle block = nullptr;
  // The block holds offset + length bytes; WriteResourceData has already checked that this sum
  // fits in a long.
  if (const OSStatus error = NewHandleTemp(offset + length, &block)) return OSErr(error);
  // Only the gap before offset needs clearing, since the rest is overwritten. Offset 100 and
  // length 3 give 100 zero bytes followed by the data.
  BlockClear(*block, static_cast<UInt32>(offset));
  if (length > 0) std::memcpy(*block + offset, data, static_cast<size_t>(length));
  AddResource(block, type, id, name != nullptr ? name : kNoName);
  if (const OSErr error = ResError(); error != noErr) {
    // The block was never added, so it is still this function's to dispose of.
    DisposeHandle(block);
    return error;
  }
  *added = block;
  WriteResource(block);
  return ResError();
}

// Opens a file's resource fork for writing, making the file or its fork first
// when it cannot be opened.
OSErr OpenOrCreate(const FSSpec *file, std::optional<OpenResourceFork> *fork) {
  fork->emplace(file, fsWrPerm);
  if ((*fork)->error() == noErr) return noErr;
  fork->reset();
  // When the file exists, its own type and creator are kept; otherwise the new file gets the
  // defaults above.
  FInfo info{};
  OSType fileType = kDefaultType;
  OSType creator = kDefaultCreator;
  if (FSpGetFInfo(file, &info) == noErr) {
    fileType = info.fdType;
    creator = info.fdCreator;
  }
  // The result of FSpCreateResFile is read through ResError.
  FSpCreateResFile(file, creator, fileType, smCurrentScript);
  if (const OSErr error = ResError(); error != noErr) return error;
  fork->emplace(file, fsWrPerm);
  return (*fork)->error();
}

}  // namespace

extern "C" {

OSErr ReadResourceData(ResType type, SInt16 id, long offset, long count, void *buffer,
                       long *outCount) {
  OSErr error = noErr;
  Handle found = LookUpUnloaded([=] { return Get1Resource(type, id); }, &error);
  if (error != noErr) return error;
  ReadPartialResource(found, offset, buffer, count);
  if ((error = ResError()) != noErr) return error;
  // *outCount gets the count that was asked for, once ReadPartialResource has reported no error.
  if (outCount != nullptr) *outCount = count;
  return noErr;
}

OSErr FSpReadResourceData(const FSSpec *file, ResType type, SInt16 id, void *buffer,
                          long maxLength, long *outSize) {
  // A zero maxLength with a null buffer is allowed, so a caller can learn just the size.
  if (maxLength < 0 || (maxLength > 0 && buffer == nullptr)) return paramErr;
  Handle copy = nullptr;
  if (const OSErr error = FSpGet1TempResource(file, type, id, &copy); error != noErr) return error;
  const Size size = GetHandleSize(copy);
  // outSize gets the resource's full size, even when fewer bytes fit in the buffer.
  if (outSize != nullptr) *outSize = size;
  const Size copied = std::min<Size>(maxLength, size);
  if (copied > 0) std::memcpy(buffer, *copy, static_cast<size_t>(copied));
  DisposeHandle(copy);
  return noErr;
}

OSErr WriteResourceData(ResType type, SInt16 id, ConstStr255Param name, long offset,
                        const void *data, long length) {
  // The test offset > LONG_MAX - length rejects any range whose end would overflow a long, before
  // the sum is ever computed.
  if (offset < 0 || length < 0 || offset > LONG_MAX - length || (length > 0 && data == nullptr)) {
    return paramErr;
  }
  Handle resource = Get1Resource(type, id);
  OSErr error = ResError();
  if (resource != nullptr) {
    error = WriteOver(resource, id, name, offset, data, length);
  } else if (error == noErr || error == resNotFound) {
    error = WriteNew(type, id, name, offset, data, length, &resource);
  }
  // Releases whichever handle is held: the resource that was found or the one WriteNew added.
  if (resource != nullptr) ReleaseResource(resource);
  return error;
}

OSErr FSpWriteResourceData(const FSSpec *file, ResType type, SInt16 id, ConstStr255Param name,
                           const void *data, long length, UInt32 flags) {
  if (file == nullptr) return paramErr;
  if (length < 0) return paramErr;
  std::optional<OpenResourceFork> fork;
  if (const OSErr error = OpenOrCreate(file, &fork); error != noErr) return error;
  OSErr error = noErr;
  Handle block = TempNewHandle(length, &error);
  // Any allocation failure is answered as memFullErr, whatever TempNewHandle put in error.
  if (block == nullptr) return memFullErr;
  // Without data the resource is zeros, never whatever the block held before.
  if (length > 0) {
    if (data != nullptr) {
      std::memcpy(*block, data, static_cast<size_t>(length));
    } else {
      std::memset(*block, 0, static_cast<size_t>(length));
    }
  }

  Handle existing = LookUpUnloaded([=] { return Get1Resource(type, id); }, &error);
  if (existing != nullptr) {
    // With kDoNotReplaceResource set, an existing resource stops the write and the new block is
    // freed.
    if ((flags & kDoNotReplaceResource) != 0) {
      DisposeHandle(block);
      return kResourceExistsErr;
    }
    RemoveResource(existing);
    if ((error = ResError()) != noErr) {
      DisposeHandle(block);
      return error;
    }
    ReleaseResource(existing);
  }
  // A null name becomes the empty name kNoName.
  AddResource(block, type, id, name != nullptr ? name : kNoName);
  if ((error = ResError()) != noErr) {
    DisposeHandle(block);
    return error;
  }
  ReleaseResource(block);
  // The close writes the fork: its failure is the answer, not a success.
  return fork->Close();
}

OSErr ReplaceResource(Handle data, ResType type, SInt16 id, ConstStr255Param name) {
  OSErr error = noErr;
  Handle old = LookUpUnloaded([=] { return Get1Resource(type, id); }, &error);
  // With no old resource, the new one is simply added at id.
  if (error == resNotFound) {
    AddResource(data, type, id, name);
    return ResError();
  }
  if (error != noErr) return error;
  // The old resource is moved to a free ID first, so the new one can be added at id while the old
  // one still exists.
  const ResID freeID = Unique1ID(type);
  if (ResError() == noErr) SetResInfo(old, freeID, nullptr);
  // If the move failed, the old resource is removed before the add, so a failed add then leaves
  // neither.
  if (ResError() != noErr) {
    RemoveResource(old);
    ReleaseResource(old);
    AddResource(data, type, id, name);
    return ResError();
  }
  AddResource(data, type, id, name);
  if ((error = ResError()) != noErr) {
    // The add failed, so the old resource goes back to its ID and the file is as it was.
    SetResInfo(old, id, nullptr);
    return error;
  }
  // Only now, with the new resource at id, is the old one removed.
  RemoveResource(old);
  ReleaseResource(old);
  return noErr;
}

}  // extern "C"
