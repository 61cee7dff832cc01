/*
 * Renames, deletes and creates items on disk, keeping each item's companion with it. The entry
 * points first find the item, by name triple, FSSpec or FSRef, as a POSIX path plus its stat
 * status. RenameItem or DeleteItem then refuse locked items and leave the actual move or removal
 * to RenameWithCompanion and DeleteWithCompanion. Creation resolves a UTF-16 name in a referenced
 * folder and makes the file or folder exclusively. FinishCreation then replaces any stale
 * companion, applies the requested catalog information and fills the outputs.
 */
#include "platform/files/item_changes.h"

#include "platform/core/lexical_path.hpp"
#include "platform/files/catalog.h"
#include "platform/files/catalog_changes.h"
#include "platform/files/companion_store.hpp"
#include "platform/files/errno_result.hpp"
#include "platform/files/item_locator.hpp"
#include "platform/files/item_names.hpp"
#include "platform/files/item_status.hpp"
#include "platform/files/named_items.hpp"
#include "platform/files/open_fork_table.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace vigil::files {
namespace {

// The name is checked before the lock, so an impossible name answers bdNamErr even on a locked
// item. The new path stays in the old item's folder, and *newPath is set before the rename so
// callers can make a reference from it.
OSErr RenameItem(const std::string &path, const struct stat &status, const std::string &newName,
                 std::string *newPath) {
  if (const OSErr error = CheckNewItemName(newName); error != noErr) return error;
  if (IsLocked(status)) return fLckdErr;
  *newPath = JoinPath(FolderOfPath(path), newName);
  // Renaming to the same name succeeds without touching the disk.
  if (*newPath == path) return noErr;
  return RenameWithCompanion(path, *newPath);
}

OSErr DeleteItem(const std::string &path, const struct stat &status) {
  // A symbolic link is deleted even when its status reads as locked.
  if (IsLocked(status) && !S_ISLNK(status.st_mode)) return fLckdErr;
  // Items are matched by device and inode, so an item open under any path answers fBsyErr.
  if (IsItemOpen({status.st_dev, status.st_ino})) return fBsyErr;
  return DeleteWithCompanion(path);
}

OSErr RenameNamed(SInt16 vRefNum, SInt32 dirID, ConstStr255Param oldName,
                  ConstStr255Param newName) {
  // A null new name fails before the old item is looked up.
  if (newName == nullptr) return bdNamErr;
  std::string path;
  struct stat status {};
  if (const OSErr error = NamedItemPath(vRefNum, dirID, oldName, &path, &status); error != noErr) {
    return error;
  }
  std::string newPath;
  // The Pascal new name is converted from the platform encoding to a POSIX name, which RenameItem
  // then checks.
  return RenameItem(path, status, PosixNameFromPlatform(PascalBytes(newName)), &newPath);
}

OSErr DeleteNamed(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name) {
  std::string path;
  struct stat status {};
  if (const OSErr error = NamedItemPath(vRefNum, dirID, name, &path, &status); error != noErr) {
    return error;
  }
  return DeleteItem(path, status);
}

// The path a UTF-16 name takes in a referenced folder.
OSErr PathInRefFolder(const FSRef *parentRef, UniCharCount nameLength, const UniChar *name,
                      std::string *path) {
  std::string folder;
  struct stat status {};
  if (const OSErr error = PathFromRef(parentRef, &folder, &status); error != noErr) return error;
  // The reference must name a folder; anything else answers dirNFErr.
  if (!S_ISDIR(status.st_mode)) return dirNFErr;
  std::string posix;
  if (const OSErr error = PosixNameFromUnicode(name, nameLength, &posix); error != noErr) {
    return error;
  }
  *path = JoinPath(folder, posix);
  return noErr;
}

// Applies the catalog information asked for to a new item and answers its
// reference, triple and directory ID where wanted.
OSErr FinishCreation(const std::string &path, FSCatalogInfoBitmap whichInfo,
                     const FSCatalogInfo *catalogInfo, FSRef *newRef, FSSpec *newSpec,
                     UInt32 *newDirID) {
  // A companion left behind by an item of the same name is not the new item's.
  if (const OSErr error = StoreCompanion(path, Companion{}); error != noErr) return error;
  FSRef ref{};
  if (const OSErr error = RefFromPath(path, &ref); error != noErr) return error;
  // Catalog information is applied only when both a record and a non-empty bitmap are given, so a
  // null catalogInfo is allowed.
  if (catalogInfo != nullptr && whichInfo != kFSCatInfoNone) {
    if (const OSErr error = FSSetCatalogInfo(&ref, whichInfo, catalogInfo); error != noErr) {
      return error;
    }
  }
  if (newSpec != nullptr || newDirID != nullptr) {
    FSSpec fileSpec{};
    FSCatalogInfo info{};
    // One lookup supplies both the FSSpec and the node ID. FSCreateDirectoryUnicode hands the node
    // ID back as the new directory ID.
    if (const OSErr error = FSGetCatalogInfo(&ref, kFSCatInfoNodeID, &info, nullptr, &fileSpec, nullptr);
        error != noErr) {
      return error;
    }
    if (newSpec != nullptr) *newSpec = fileSpec;
    if (newDirID != nullptr) *newDirID = info.nodeID;
  }
  // newRef is written last, only after every earlier step has succeeded.
  if (newRef != nullptr) *newRef = ref;
  return noErr;
}

}  // namespace
}  // namespace vigil::files

using namespace vigil::files;

extern "C" OSErr HRename(SInt16 vRefNum, SInt32 dirID, ConstStr255Param oldName,
                         ConstStr255Param newName) {
  return RenameNamed(vRefNum, dirID, oldName, newName);
}

extern "C" OSErr FSpRename(const FSSpec *fileSpec, ConstStr255Param newName) {
  if (fileSpec == nullptr) return paramErr;
  return RenameNamed(fileSpec->vRefNum, fileSpec->parID, fileSpec->name, newName);
}

extern "C" OSErr FSRenameUnicode(const FSRef *ref, UniCharCount nameLength, const UniChar *name,
                                 TextEncoding, FSRef *newRef) {
  std::string path;
  struct stat status {};
  if (const OSErr error = PathFromRef(ref, &path, &status); error != noErr) return error;
  std::string posix;
  if (const OSErr error = PosixNameFromUnicode(name, nameLength, &posix); error != noErr) {
    return error;
  }
  std::string newPath;
  if (const OSErr error = RenameItem(path, status, posix, &newPath); error != noErr) return error;
  // The text encoding hint is not used. The new reference is made from the renamed path, so an
  // error here comes after the rename has already happened.
  return newRef != nullptr ? RefFromPath(newPath, newRef) : OSErr{noErr};
}

extern "C" OSErr HDelete(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName) {
  return DeleteNamed(vRefNum, dirID, fileName);
}

extern "C" OSErr FSpDelete(const FSSpec *fileSpec) {
  if (fileSpec == nullptr) return paramErr;
  return DeleteNamed(fileSpec->vRefNum, fileSpec->parID, fileSpec->name);
}

extern "C" OSErr FSDeleteObject(const FSRef *ref) {
  std::string path;
  struct stat status {};
  if (const OSErr error = PathFromRef(ref, &path, &status); error != noErr) return error;
  return DeleteItem(path, status);
}

extern "C" OSErr FSMakeFSRefUnicode(const FSRef *parentRef, UniCharCount nameLength,
                                    const UniChar *name, TextEncoding, FSRef *newRef) {
  // A null output fails before any lookup.
  if (newRef == nullptr) return paramErr;
  std::string path;
  if (const OSErr error = PathInRefFolder(parentRef, nameLength, name, &path); error != noErr) {
    return error;
  }
  return RefFromPath(path, newRef);
}

extern "C" OSErr FSCreateFileUnicode(const FSRef *parentRef, UniCharCount nameLength,
                                     const UniChar *name, FSCatalogInfoBitmap whichInfo,
                                     const FSCatalogInfo *catalogInfo, FSRef *newRef,
                                     FSSpec *newSpec) {
  std::string path;
  if (const OSErr error = PathInRefFolder(parentRef, nameLength, name, &path); error != noErr) {
    return error;
  }
  // O_EXCL makes creation fail on a taken name, and ResultFromErrno turns that into the answer
  // (dupFNErr in the tests). The descriptor is closed at once because only the empty file is
  // wanted.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return ResultFromErrno(errno);
  ::close(fd);
  return FinishCreation(path, whichInfo, catalogInfo, newRef, newSpec, nullptr);
}

extern "C" OSErr FSCreateDirectoryUnicode(const FSRef *parentRef, UniCharCount nameLength,
                                          const UniChar *name, FSCatalogInfoBitmap whichInfo,
                                          const FSCatalogInfo *catalogInfo, FSRef *newRef,
                                          FSSpec *newSpec, UInt32 *newDirID) {
  std::string path;
  if (const OSErr error = PathInRefFolder(parentRef, nameLength, name, &path); error != noErr) {
    return error;
  }
  // mkdir likewise fails on a name that is already taken.
  if (::mkdir(path.c_str(), 0777) != 0) return ResultFromErrno(errno);
  return FinishCreation(path, whichInfo, catalogInfo, newRef, newSpec, newDirID);
}
