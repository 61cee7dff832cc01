// Opening, creating, choosing, updating and closing resource files.
#include "platform/resources/resources.h"

#include "platform/core/big_endian.hpp"
#include "platform/files/catalog.h"
#include "platform/files/companion_store.hpp"
#include "platform/files/errno_result.hpp"
#include "platform/files/item_changes.h"
#include "platform/files/item_locator.hpp"
#include "platform/files/open_forks.h"
#include "platform/files/resource_fork_format.hpp"
#include "platform/resources/resource_chain.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

using vigil::resources::ResourceFile;
using vigil::resources::ResourceState;
using vigil::resources::SetResError;

namespace {

// Opens the fork of the item at a located path with a permission: read-only for
// fsRdPerm, writable for the others, where fsCurPerm settles for read-only on a
// locked file and the rest refuse it (permErr).
ResFileRefNum OpenLocated(OSErr located, const std::string &path, const struct stat &status,
                          SInt8 permission) {
  // A failed lookup such as fnfErr is passed on as the error, and -1 is the refNum on every
  // failure.
  if (located != noErr) {
    SetResError(located);
    return -1;
  }
  // A file counts as locked when its owner-write bit is clear.
  const bool locked = (status.st_mode & S_IWUSR) == 0;
  bool writable = permission != fsRdPerm;
  if (locked && writable) {
    // A locked file asked for with a write permission other than fsCurPerm gives permErr;
    // fsCurPerm falls back to read-only.
    if (permission != fsCurPerm) {
      SetResError(permErr);
      return -1;
    }
    writable = false;
  }
  SInt16 refNum = -1;
  // On success Open fills refNum and makes the new file current.
  if (SetResError(ResourceState::Get().Open(path, status, writable, &refNum)) != noErr) return -1;
  return refNum;
}

// Makes an empty file at a path whose folder exists, with a type and creator.
OSErr CreateFileWithInfo(const std::string &path, OSType creator, OSType fileType) {
  // O_EXCL makes this fail, rather than truncate, when anything already exists at the path.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return vigil::files::ResultFromErrno(errno);
  close(fd);
  // A zero type and creator need no companion record.
  if (creator == 0 && fileType == 0) return noErr;
  // The type goes in the first four bytes of the Finder info and the creator in the next four,
  // both big-endian.
  const OSErr error = vigil::files::UpdateCompanion(path, [&](vigil::files::Companion &companion) {
    vigil::WriteBigEndian(companion.finderInfo.data(), fileType, 4);
    vigil::WriteBigEndian(companion.finderInfo.data() + 4, creator, 4);
  });
  // The new empty file is removed when its info cannot be stored, so a failure leaves nothing
  // behind.
  if (error != noErr) unlink(path.c_str());
  return error;
}

// An existing file gets an empty fork unless it has resources (dupFNErr). An
// empty fork needs no stored bytes: a file without a stored fork opens empty.
OSErr CheckNoResources(const std::string &path) {
  const vigil::files::CompanionFile companion = vigil::files::ReadCompanion(path);
  // A companion that cannot be read is reported as a damaged map.
  if (companion.state == vigil::files::CompanionFile::kDamaged) return mapReadErr;
  const std::vector<uint8_t> &fork = companion.companion.resourceFork;
  if (fork.empty()) return noErr;
  const auto map = vigil::files::ParseResourceFork(fork);
  if (!map) return mapReadErr;
  // A fork that parses but lists no entries counts as empty; one with any entry gives dupFNErr.
  return map->entries.empty() ? noErr : dupFNErr;
}

OSErr CreateLocated(OSErr located, const std::string &path, const struct stat &status,
                    OSType creator, OSType fileType) {
  // Only a missing item is created; every other lookup failure is returned as it is.
  if (located == fnfErr) return CreateFileWithInfo(path, creator, fileType);
  if (located != noErr) return located;
  // A folder at the path counts as a name already in use.
  if (S_ISDIR(status.st_mode)) return dupFNErr;
  return CheckNoResources(path);
}

}  // namespace

extern "C" {

OSErr ResError(void) { return ResourceState::Get().error; }

void LMSetResErr(OSErr error) { SetResError(error); }

// Any non-zero Boolean turns loading on.
void SetResLoad(Boolean load) { ResourceState::Get().load = load != 0; }

Boolean LMGetResLoad(void) { return ResourceState::Get().load; }

ResFileRefNum CurResFile(void) {
  SetResError(noErr);
  return ResourceState::Get().current;
}

void UseResFile(ResFileRefNum refNum) {
  ResourceState &state = ResourceState::Get();
  // Only a refNum in the chain can become current; otherwise the current file stays as it was.
  if (state.File(refNum) == nullptr) {
    SetResError(resFNotFound);
    return;
  }
  state.current = refNum;
  SetResError(noErr);
}

void CloseResFile(ResFileRefNum refNum) { SetResError(ResourceState::Get().Close(refNum)); }

void UpdateResFile(ResFileRefNum refNum) {
  ResourceFile *file = ResourceState::Get().File(refNum);
  // OSErr(...) gives both branches of the conditional the same type.
  SetResError(file == nullptr ? OSErr(resFNotFound) : ResourceState::Get().Update(*file));
}

ResFileRefNum HomeResFile(Handle theResource) {
  const auto *resource = ResourceState::Get().Owner(theResource);
  if (resource == nullptr) {
    SetResError(resNotFound);
    return -1;
  }
  SetResError(noErr);
  return resource->file->refNum;
}

SInt16 GetResFileAttrs(ResFileRefNum refNum) {
  const ResourceFile *file = ResourceState::Get().File(refNum);
  if (file == nullptr) {
    SetResError(resFNotFound);
    return 0;
  }
  SetResError(noErr);
  // The read-only and changed bits come from the open file's state, not from the stored map
  // attributes, so they reflect the file as it is now.
  return static_cast<SInt16>(file->mapAttributes | (file->writable ? 0 : mapReadOnly) |
                             (file->changed ? mapChanged : 0));
}

ResFileRefNum FSpOpenResFile(const FSSpec *fileSpec, SInt8 permission) {
  if (fileSpec == nullptr) {
    SetResError(paramErr);
    return -1;
  }
  std::string path;
  struct stat status {};
  const OSErr located = vigil::files::PathFromSpec(fileSpec, &path, &status);
  return OpenLocated(located, path, status, permission);
}

ResFileRefNum HOpenResFile(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName,
                           SInt8 permission) {
  FSSpec fileSpec{};
  // Any error here, a missing file included, stops the open, which needs an existing item.
  const OSErr error = FSMakeFSSpec(vRefNum, dirID, fileName, &fileSpec);
  if (error != noErr) {
    SetResError(error);
    return -1;
  }
  return FSpOpenResFile(&fileSpec, permission);
}

ResFileRefNum FSOpenResFile(const FSRef *ref, SInt8 permission) {
  if (ref == nullptr) {
    SetResError(paramErr);
    return -1;
  }
  std::string path;
  struct stat status {};
  const OSErr located = vigil::files::PathFromRef(ref, &path, &status);
  return OpenLocated(located, path, status, permission);
}

void FSpCreateResFile(const FSSpec *fileSpec, OSType creator, OSType fileType, ScriptCode) {
  if (fileSpec == nullptr) {
    SetResError(paramErr);
    return;
  }
  std::string path;
  struct stat status {};
  const OSErr located = vigil::files::PathFromSpec(fileSpec, &path, &status);
  SetResError(CreateLocated(located, path, status, creator, fileType));
}

void HCreateResFile(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName) {
  FSSpec fileSpec{};
  const OSErr error = FSMakeFSSpec(vRefNum, dirID, fileName, &fileSpec);
  // fnfErr is let through, since a spec for a missing file is what creation needs.
  if (error != noErr && error != fnfErr) {
    SetResError(error);
    return;
  }
  // A zero creator and type mean the file gets no Finder info.
  FSpCreateResFile(&fileSpec, 0, 0, 0);
}

void FSCreateResFile(const FSRef *parentRef, UniCharCount nameLength, const UniChar *name,
                     FSCatalogInfoBitmap whichInfo, const FSCatalogInfo *catalogInfo,
                     FSRef *newRef, FSSpec *newSpec) {
  // A new file has no resources, and an empty fork needs no stored bytes.
  SetResError(
      FSCreateFileUnicode(parentRef, nameLength, name, whichInfo, catalogInfo, newRef, newSpec));
}

}  // extern "C"
