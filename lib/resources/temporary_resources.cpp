/*
 * Copies a resource's stored data into a new temporary-memory handle without loading the resource
 * itself into memory. Each lookup form wraps its Resource Manager call in a lambda. CopyFound runs
 * that lambda through LookUpUnloaded with loading switched off, then hands the empty handle it
 * finds to ReadTempResource, which sizes the data on disk and reads it straight into a
 * TempNewHandle block. The FSp forms keep the file's fork open in an OpenResourceFork scope and
 * run the matching "1" lookup while that fork is open. On any error *outHandle is left as it was.
 */
#include "lib/resources/temporary_resources.h"

#include "lib/resources/unloaded_lookup.hpp"
#include "platform/memory/handles.h"
#include "platform/resources/resources.h"

#include <cstring>

using vigil::resources::LookUpUnloaded;
using vigil::resources::OpenResourceFork;

namespace {

// Copies the resource an unloaded lookup finds.
template <typename Lookup>
OSErr CopyFound(Lookup lookup, Handle *outHandle) {
  // The out-parameter is checked before the lookup runs, so a bad call touches neither the
  // resource map nor the load flag.
  if (outHandle == nullptr) return paramErr;
  OSErr error = noErr;
  Handle found = LookUpUnloaded(lookup, &error);
  // LookUpUnloaded has already turned "no error but no handle" into resNotFound, so a non-null
  // found is guaranteed past this point.
  if (error != noErr) return error;
  // The found handle has no data loaded, so the copy must come from disk rather than from *found.
  return ReadTempResource(found, outHandle);
}

// The frame of the FSp forms: the file's fork opened read-only for the copy.
template <typename Copy>
OSErr FromFile(const FSSpec *file, Handle *outHandle, Copy copy) {
  if (file == nullptr || outHandle == nullptr) return paramErr;
  // Opening the fork makes it the current resource file, which is what lets the "1" lookups inside
  // copy() search it.
  OpenResourceFork fork(file, fsRdPerm);
  if (fork.error() != noErr) return fork.error();
  // copy() runs and its result is taken before the fork's destructor closes the file and restores
  // the previous current file.
  return copy();
}

}  // namespace

extern "C" {

OSErr ReadTempResource(Handle resource, Handle *outHandle) {
  if (outHandle == nullptr) return paramErr;
  // This is the size as stored, which does not depend on the resource being loaded; it is only
  // meaningful when ResError reports no error.
  const long size = GetResourceSizeOnDisk(resource);
  if (const OSErr error = ResError(); error != noErr) return error;
  OSErr error = noErr;
  Handle copy = TempNewHandle(size, &error);
  // A null handle reported without an error code is still a failure, so memFullErr is supplied.
  if (copy == nullptr) return error != noErr ? error : OSErr(memFullErr);
  // This reads all size bytes from offset 0 directly into the new block, bypassing the resource's
  // own (unloaded) handle.
  ReadPartialResource(resource, 0, *copy, size);
  if (const OSErr readError = ResError(); readError != noErr) {
    // The partial copy is freed so that a failed read leaves the caller nothing to dispose of.
    DisposeHandle(copy);
    return readError;
  }
  *outHandle = copy;
  return noErr;
}

// This form and the five below it differ only in the lookup lambda; [=] copies type and id (or the
// name pointer), so each lambda stays valid for the whole call.
OSErr GetTempResource(ResType type, SInt16 id, Handle *outHandle) {
  return CopyFound([=] { return GetResource(type, id); }, outHandle);
}

OSErr Get1TempResource(ResType type, SInt16 id, Handle *outHandle) {
  return CopyFound([=] { return Get1Resource(type, id); }, outHandle);
}

OSErr GetIndexedTempResource(ResType type, SInt16 index, Handle *outHandle) {
  return CopyFound([=] { return GetIndResource(type, index); }, outHandle);
}

OSErr Get1IndexedTempResource(ResType type, SInt16 index, Handle *outHandle) {
  return CopyFound([=] { return Get1IndResource(type, index); }, outHandle);
}

OSErr GetNamedTempResource(ResType type, ConstStr255Param name, Handle *outHandle) {
  return CopyFound([=] { return GetNamedResource(type, name); }, outHandle);
}

OSErr Get1NamedTempResource(ResType type, ConstStr255Param name, Handle *outHandle) {
  return CopyFound([=] { return Get1NamedResource(type, name); }, outHandle);
}

// Like Get1IndexedTempResource, but it also reads the resource's ID, name and attributes from the
// unloaded handle before the data is copied.
OSErr Get1IndexedTempResourceWithInfo(ResType type, SInt16 index, Handle *outHandle,
                                      SInt16 *outID, Str255 outName, SInt16 *outAttributes) {
  if (outHandle == nullptr) return paramErr;
  OSErr error = noErr;
  Handle found = LookUpUnloaded([=] { return Get1IndResource(type, index); }, &error);
  if (error != noErr) return error;
  ResID id = 0;
  Str255 name;
  // The type out-parameter is null because the caller already knows the type.
  GetResInfo(found, &id, nullptr, name);
  const ResAttributes attributes = GetResAttrs(found);
  if ((error = ResError()) != noErr) {
    // If the info could not be read, the found handle is released before returning.
    ReleaseResource(found);
    return error;
  }
  // No out-parameter is written until the copy has succeeded, so on failure the caller sees no
  // partial results.
  if ((error = ReadTempResource(found, outHandle)) != noErr) return error;
  if (outID != nullptr) *outID = id;
  // This copies the length byte plus that many characters; a name "abc" takes 4 bytes.
  if (outName != nullptr) std::memcpy(outName, name, 1 + static_cast<size_t>(name[0]));
  if (outAttributes != nullptr) *outAttributes = attributes;
  return noErr;
}

// The lambda captures outHandle by value, so it writes through to the caller's pointer while the
// fork opened by FromFile is current.
OSErr FSpGet1TempResource(const FSSpec *file, ResType type, SInt16 id, Handle *outHandle) {
  return FromFile(file, outHandle, [=] { return Get1TempResource(type, id, outHandle); });
}

OSErr FSpGet1IndTempResource(const FSSpec *file, ResType type, SInt16 index, Handle *outHandle) {
  return FromFile(file, outHandle,
                  [=] { return Get1IndexedTempResource(type, index, outHandle); });
}

}  // extern "C"
