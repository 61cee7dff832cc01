/*
 * Answers presence and count questions about a file's resources, finds the 'FREF' resource that
 * names a file type, detaches 'INIT' code, and opens, creates or empties resource forks by file
 * reference. The FSp routines open the fork for the length of the call through OpenResourceFork.
 * The Compat routines ask Gestalt whether the Resource Manager takes file references. If it does
 * not, they go through FSSpec calls and set the resource error themselves, so ResError also
 * reports a File Manager failure.
 */
#include "lib/resources/resource_files_compat.h"

#include "lib/events/process_utilities.h"
#include "lib/resources/unloaded_lookup.hpp"
#include "platform/core/big_endian.hpp"
#include "platform/core/four_char_code.h"
#include "platform/core/gestalt.h"
#include "platform/files/catalog.h"
#include "platform/files/item_changes.h"
#include "platform/files/item_locator.hpp"
#include "platform/memory/handles.h"
#include "platform/resources/resource_fork_store.hpp"
#include "platform/resources/resources.h"

using vigil::resources::LookUpUnloaded;
using vigil::resources::OpenResourceFork;

namespace {

constexpr ResType kFileReference = VIGIL_FOUR_CHAR_CODE('F', 'R', 'E', 'F');
constexpr ResType kSystemExtension = VIGIL_FOUR_CHAR_CODE('I', 'N', 'I', 'T');
constexpr OSType kApplication = VIGIL_FOUR_CHAR_CODE('A', 'P', 'P', 'L');

// Whether the handle's data begins with the four bytes of a file type.
bool BeginsWithType(Handle h, OSType fileType) {
  // Data shorter than four bytes never matches. Otherwise the first four bytes are read
  // big-endian, so data that begins "TEXT" equals the code 'TEXT'.
  if (GetHandleSize(h) < 4) return false;
  return vigil::ReadBigEndian(reinterpret_cast<const uint8_t *>(*h), 4) == fileType;
}

}  // namespace

extern "C" {

Boolean DoesResourceExist(ResType type, SInt16 id) {
  OSErr error = noErr;
  Handle found = LookUpUnloaded([=] { return Get1Resource(type, id); }, &error);
  // Only the handle decides the answer; the lookup's error is not examined, and a found resource
  // is released at once.
  if (found == nullptr) return 0;
  ReleaseResource(found);
  return 1;
}

Boolean FSpDoesResourceExist(const FSSpec *file, ResType type, SInt16 id) {
  if (file == nullptr) return 0;
  OpenResourceFork fork(file, fsRdPerm);
  // The lookup runs only when the open succeeded; a failed open answers 0 rather than its error.
  return fork.error() == noErr && DoesResourceExist(type, id);
}

OSErr FSpCountResourceOfType(const FSSpec *file, ResType type, SInt16 *outCount) {
  if (file == nullptr || outCount == nullptr) return paramErr;
  OpenResourceFork fork(file, fsRdPerm);
  if (fork.error() != noErr) return fork.error();
  *outCount = Count1Resources(type);
  return noErr;
}

OSErr FSpFindTypedIconResourceID(const FSSpec *file, OSType fileType, SInt16 *outID) {
  if (file == nullptr) return paramErr;
  OpenResourceFork fork(file, fsRdPerm);
  if (fork.error() != noErr) return fork.error();
  const SInt16 count = Count1Resources(kFileReference);
  for (SInt16 index = 1; index <= count; ++index) {
    Handle reference = Get1IndResource(kFileReference, index);
    if (const OSErr error = ResError(); error != noErr) return error;
    // A null handle with no error ends the search with resNotFound instead of moving to the next
    // index.
    if (reference == nullptr) return resNotFound;
    const bool matches = BeginsWithType(reference, fileType);
    ResID id = 0;
    if (matches) GetResInfo(reference, &id, nullptr, nullptr);
    // ResError is read whether or not GetResInfo ran. Its value matters only for a match, where an
    // error becomes resNotFound.
    const OSErr infoError = ResError();
    ReleaseResource(reference);
    if (!matches) continue;
    if (infoError != noErr) return resNotFound;
    if (outID != nullptr) *outID = id;
    return noErr;
  }
  return resNotFound;
}

OSErr FindApplicationIconResourceID(SInt16 *outID) {
  FSSpec application{};
  if (const OSErr error = GetProcessFile(nullptr, &application); error != noErr) return error;
  return FSpFindTypedIconResourceID(&application, kApplication, outID);
}

OSErr DetachINIT(void) {
  const SInt16 count = Count1Resources(kSystemExtension);
  for (SInt16 index = 1; index <= count; ++index) {
    // The count is taken once. Detached handles no longer belong to the file, and HLock keeps each
    // block from moving for whoever holds it. A null handle stops the loop and leaves the earlier
    // handles detached.
    Handle code = Get1IndResource(kSystemExtension, index);
    if (code == nullptr) return resNotFound;
    DetachResource(code);
    HLock(code);
  }
  return noErr;
}

Boolean HasResourceManagerHFSPlusSupport(void) {
  SInt32 response = 0;
  return Gestalt(gestaltResourceMgrBugFixesAttrs, &response) == noErr &&
         (response & (1 << gestaltRMTakesFSRefs)) != 0;
}

OSErr FSCreateResFileCompat(const FSRef *parentRef, UniCharCount nameLength,
                            const UniChar *name, FSCatalogInfoBitmap whichInfo,
                            const FSCatalogInfo *catalogInfo, FSRef *outRef, FSSpec *outSpec) {
  if (HasResourceManagerHFSPlusSupport()) {
    FSCreateResFile(parentRef, nameLength, name, whichInfo, catalogInfo, outRef, outSpec);
    return ResError();
  }
  FSSpec local{};
  // A local spec stands in when the caller passes none, because HCreateResFile needs the new
  // file's volume, parent and name.
  FSSpec *created = outSpec != nullptr ? outSpec : &local;
  const OSErr error =
      FSCreateFileUnicode(parentRef, nameLength, name, whichInfo, catalogInfo, outRef, created);
  // Putting the File Manager's error into the resource error means the ResError read on this path
  // also reflects a failed create.
  LMSetResErr(error);
  if (error != noErr) return error;
  HCreateResFile(created->vRefNum, created->parID, created->name);
  return ResError();
}

OSErr FSOpenResFileCompat(const FSRef *ref, SInt8 permission, SInt16 *outRefNum) {
  if (outRefNum == nullptr) return paramErr;
  SInt16 refNum = -1;
  if (HasResourceManagerHFSPlusSupport()) {
    // Whatever the open answers is stored in *outRefNum, even on failure; the returned ResError
    // tells whether it succeeded.
    refNum = FSOpenResFile(ref, permission);
  } else {
    FSSpec fileSpec{};
    const OSErr error = FSGetCatalogInfo(ref, kFSCatInfoNone, nullptr, nullptr, &fileSpec, nullptr);
    LMSetResErr(error);
    if (error != noErr) return error;
    refNum = FSpOpenResFile(&fileSpec, permission);
  }
  *outRefNum = refNum;
  return ResError();
}

OSErr FSRemoveResourceFork(const FSRef *ref) {
  if (ref == nullptr) return paramErr;
  std::string path;
  if (const OSErr error = vigil::files::PathFromRef(ref, &path); error != noErr) return error;
  // Stores empty contents at the file's path, which leaves the fork with no resources.
  return vigil::resources::StoreResourceFork(path, {});
}

OSErr FSpRemoveResourceFork(const FSSpec *file) {
  if (file == nullptr) return paramErr;
  FSRef ref{};
  if (const OSErr error = FSpMakeFSRef(file, &ref); error != noErr) return error;
  return FSRemoveResourceFork(&ref);
}

}  // extern "C"
