/*
 * Looks up, names, removes, renumbers and copies resources in the Resource Manager's files.
 * Lookups go through LookUpUnloaded with a lambda that calls Get1Resource (current file only) or
 * GetResource (the whole chain). The shared templates turn the found handle into a name or a
 * removal. The FSp routines open the file's resource fork through OpenResourceFork for the length
 * of the call, and report the routine's own error ahead of the close's. Copying makes the
 * destination current through CurrentFileScope for each resource, so the source is current again
 * between copies.
 */
#include "lib/resources/resource_editing.h"

#include "lib/memory/relocatable_blocks.h"
#include "lib/resources/temporary_resources.h"
#include "lib/resources/unloaded_lookup.hpp"
#include "platform/files/catalog.h"
#include "platform/files/catalog_changes.h"
#include "platform/memory/handles.h"
#include "platform/resources/resources.h"

using vigil::resources::LookUpUnloaded;
using vigil::resources::OpenResourceFork;

namespace {

// Reads the name from the handle the lookup finds, then releases that handle. A null outName
// answers paramErr before any lookup is made.
template <typename Lookup>
OSErr NameOfFound(Lookup lookup, Str255 outName) {
  if (outName == nullptr) return paramErr;
  OSErr error = noErr;
  Handle found = LookUpUnloaded(lookup, &error);
  if (error != noErr) return error;
  GetResInfo(found, nullptr, nullptr, outName);
  error = ResError();
  ReleaseResource(found);
  return error;
}

// Removes what the lookup finds and writes the current file's changes.
template <typename Lookup>
OSErr RemoveFound(Lookup lookup) {
  OSErr error = noErr;
  Handle found = LookUpUnloaded(lookup, &error);
  if (error != noErr) return error;
  // If RemoveResource fails, the handle is still in the map, so it is released before returning.
  // After a removal, UpdateResFile writes the current file's map at once.
  RemoveResource(found);
  if ((error = ResError()) != noErr) {
    ReleaseResource(found);
    return error;
  }
  UpdateResFile(CurResFile());
  error = ResError();
  ReleaseResource(found);
  return error;
}

// Whether a file is locked, through its catalog record.
OSErr IsLocked(const FSSpec *file, bool *locked) {
  FSRef ref{};
  if (const OSErr error = FSpMakeFSRef(file, &ref); error != noErr) return error;
  FSCatalogInfo info{};
  if (const OSErr error = FSGetCatalogInfo(&ref, kFSCatInfoNodeFlags, &info, nullptr, nullptr,
                                           nullptr);
      error != noErr) {
    return error;
  }
  *locked = (info.nodeFlags & kFSNodeLockedMask) != 0;
  return noErr;
}

// Makes a file current for a scope, and the one that was current again after.
class CurrentFileScope {
 public:
  // Saves the file that is current at construction. A failing UseResFile is kept in error_ for the
  // caller to check, and the destructor still restores the saved file.
  explicit CurrentFileScope(SInt16 refNum) : previous_(CurResFile()) {
    UseResFile(refNum);
    error_ = ResError();
  }
  ~CurrentFileScope() {
    // A saved number of 0 means no file was current, and then nothing is restored.
    if (previous_ != 0) UseResFile(previous_);
  }
  CurrentFileScope(const CurrentFileScope &) = delete;
  CurrentFileScope &operator=(const CurrentFileScope &) = delete;
  OSErr error() const { return error_; }

 private:
  SInt16 previous_;
  OSErr error_;
};

}  // namespace

extern "C" {

OSErr Get1ResourceName(ResType type, SInt16 id, Str255 outName) {
  return NameOfFound([=] { return Get1Resource(type, id); }, outName);
}

OSErr GetResourceNameByTypeAndID(ResType type, SInt16 id, Str255 outName) {
  return NameOfFound([=] { return GetResource(type, id); }, outName);
}

OSErr RemoveResourceByTypeAndID(ResType type, SInt16 id) {
  return RemoveFound([=] { return GetResource(type, id); });
}

OSErr Delete1Resource(ResType type, SInt16 id) {
  return RemoveFound([=] { return Get1Resource(type, id); });
}

OSErr FSpDelete1Resource(const FSSpec *file, ResType type, SInt16 id) {
  if (file == nullptr) return paramErr;
  OpenResourceFork fork(file, fsRdWrPerm);
  if (fork.error() != noErr) return fork.error();
  // A deletion error is reported ahead of the close's error, and the fork is closed in either
  // case.
  const OSErr error = Delete1Resource(type, id);
  const OSErr closed = fork.Close();
  return error != noErr ? error : closed;
}

OSErr FSpDeleteAllResourcesOfType(const FSSpec *file, ResType type, Boolean unlockIfLocked,
                                  UInt32 *outCount) {
  if (file == nullptr) return paramErr;
  if (outCount != nullptr) *outCount = 0;
  bool locked = false;
  if (const OSErr error = IsLocked(file, &locked); error != noErr) return error;
  if (locked) {
    // Only a value of exactly 1 unlocks the file: an unlockIfLocked of 2 answers fLckdErr, as 0
    // does.
    if (unlockIfLocked != 1) return fLckdErr;
    if (const OSErr error = FSpRstFLock(file); error != noErr) return error;
  }
  OpenResourceFork fork(file, fsWrPerm);
  if (fork.error() != noErr) return fork.error();
  UseResFile(fork.refNum());
  // With loading off, Get1IndResource answers handles without reading their data. LoadResource
  // below reads each one just before it is removed, and loading is turned back on before the
  // close.
  SetResLoad(false);
  const SInt16 count = Count1Resources(type);
  OSErr error = ResError();
  UInt32 removed = 0;
  // Counting down from the last index means a removal only shifts indices already visited. A
  // failing step skips to the next index, and error keeps the value of the last step. For example,
  // a failure at index 2 followed by a full removal at index 1 ends with noErr.
  for (SInt16 index = count; index >= 1; --index) {
    Handle resource = Get1IndResource(type, index);
    if ((error = ResError()) != noErr || resource == nullptr) continue;
    // Cleared attributes let a protected resource go.
    SetResAttrs(resource, 0);
    if ((error = ResError()) != noErr) continue;
    UpdateResFile(fork.refNum());
    if ((error = ResError()) != noErr) continue;
    LoadResource(resource);
    if ((error = ResError()) != noErr) continue;
    RemoveResource(resource);
    if ((error = ResError()) != noErr) continue;
    ReleaseResource(resource);
    ++removed;
  }
  if (outCount != nullptr) *outCount = removed;
  SetResLoad(true);
  const OSErr closed = fork.Close();
  return error != noErr ? error : closed;
}

OSErr FSpChangeResourceTypeAndID(const FSSpec *file, ResType oldType, SInt16 oldID,
                                 ResType newType, SInt16 newID) {
  if (file == nullptr) return paramErr;
  OpenResourceFork fork(file, fsRdWrPerm);
  if (fork.error() != noErr) return fork.error();
  Handle copy = nullptr;
  // Copies the old resource into a temporary handle that AddResource can take as a new resource.
  // The original stays in the map until the new one has been written.
  OSErr error = GetTempResource(oldType, oldID, &copy);
  if (error != noErr) return error;
  Str255 name;
  if ((error = GetResourceNameByTypeAndID(oldType, oldID, name)) != noErr) {
    DisposeHandle(copy);
    return error;
  }
  // Until AddResource succeeds, the copy is a plain handle and is disposed. Afterwards it belongs
  // to the map and is released instead.
  AddResource(copy, newType, newID, name);
  if ((error = ResError()) != noErr) {
    DisposeHandle(copy);
    return error;
  }
  WriteResource(copy);
  error = ResError();
  ReleaseResource(copy);
  // The old resource is removed only after the write, so its data stays in the file if adding or
  // writing fails. RemoveResourceByTypeAndID also writes the map.
  if (error == noErr) error = RemoveResourceByTypeAndID(oldType, oldID);
  const OSErr closed = fork.Close();
  return error != noErr ? error : closed;
}

OSErr Copy1FileResource(Handle data, ResType type, SInt16 id, ConstStr255Param name,
                        SInt16 attributes, SInt16 destinationRefNum) {
  // The destination stays current for the whole copy, and the file that was current before is
  // restored on every return.
  CurrentFileScope destination(destinationRefNum);
  if (destination.error() != noErr) return destination.error();
  Handle copy = data;
  // HandToTempHand replaces copy with a new temporary handle that holds the same bytes. The
  // caller's handle therefore never enters the map.
  if (const OSStatus error = HandToTempHand(&copy)) return OSErr(error);
  OSErr error = noErr;
  // An existing resource with the same type and ID is removed first, so the add below does not
  // meet a duplicate.
  Handle existing = LookUpUnloaded([=] { return Get1Resource(type, id); }, &error);
  if (existing != nullptr) {
    RemoveResource(existing);
    if ((error = ResError()) != noErr) {
      ReleaseResource(existing);
      DisposeHandle(copy);
      return error;
    }
    ReleaseResource(existing);
  }
  AddResource(copy, type, id, name);
  if ((error = ResError()) != noErr) {
    DisposeHandle(copy);
    return error;
  }
  // A protected resource takes its protection only once it is written.
  SetResAttrs(copy, static_cast<ResAttributes>(attributes & ~resProtected));
  error = ResError();
  if (error == noErr) {
    ChangedResource(copy);
    error = ResError();
  }
  if (error == noErr) {
    WriteResource(copy);
    error = ResError();
  }
  if (error == noErr && (attributes & resProtected) != 0) {
    SetResAttrs(copy, attributes);
    error = ResError();
  }
  // The written resource stays in the destination file; releasing it only frees its memory.
  ReleaseResource(copy);
  return error;
}

OSErr CopyFileResources(SInt16 sourceRefNum, SInt16 destinationRefNum) {
  // Makes the source current. Each Copy1FileResource call restores the source after its own switch
  // to the destination, so the counts and indexed reads here keep reading the source.
  CurrentFileScope source(sourceRefNum);
  if (source.error() != noErr) return source.error();
  const SInt16 types = Count1Types();
  // A file with no types ends the copy with resNotFound, and so does any type with no resources.
  if (types == 0) return resNotFound;
  OSErr result = noErr;
  for (SInt16 t = 1; t <= types; ++t) {
    ResType type = 0;
    Get1IndType(&type, t);
    if ((result = ResError()) != noErr) return result;
    const SInt16 count = Count1Resources(type);
    if (count == 0) return resNotFound;
    for (SInt16 index = 1; index <= count; ++index) {
      Handle copy = nullptr;
      SInt16 id = 0;
      SInt16 attributes = 0;
      Str255 name;
      result = Get1IndexedTempResourceWithInfo(type, index, &copy, &id, name, &attributes);
      if (result != noErr) return result;
      result = Copy1FileResource(copy, type, id, name, attributes, destinationRefNum);
      // Copy1FileResource makes its own copy of the data, so the temporary handle is disposed
      // whatever the result.
      DisposeHandle(copy);
      if (result != noErr) return result;
    }
  }
  return result;
}

}  // extern "C"
