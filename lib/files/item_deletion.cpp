/*
 * Deletes folder trees through descriptors. Each entry is named relative to an open folder with
 * openat, fstatat and unlinkat, and opened with O_NOFOLLOW, so a link is unlinked and never
 * entered. A Deletion record goes by reference through the recursion, which lets a stop from the
 * idle routine at any depth reach TrashItem. TrashItem deletes an item and falls back to
 * FSpMoveToTrash unless the idle routine stopped it. FSRefDeleteInvisibles first collects the
 * invisible items of a tree and only then trashes them one by one.
 */
#include "lib/files/item_deletion.h"

#include "lib/files/folder_catalog.h"
#include "lib/files/item_tests.h"
#include "lib/files/unique_names.h"
#include "platform/core/lexical_path.hpp"
#include "platform/files/catalog.h"
#include "platform/files/catalog_changes.h"
#include "platform/files/catalog_moves.h"
#include "platform/files/errno_result.hpp"
#include "platform/files/folder_entries.hpp"
#include "platform/files/item_changes.h"
#include "platform/files/item_locator.hpp"
#include "platform/files/standard_folders.h"
#include "platform/files/trash_entries.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

using vigil::files::ResultFromErrno;

// Shared by every level of one deletion; stopped tells a caller that an error came from the idle
// routine.
struct Deletion {
  FSDeleteIdleProcPtr idleProc;
  void *idleValue;
  bool stopped = false;  // the idle routine asked to stop
};

// Owns a folder descriptor and, once stream() is called, a listing stream.
class Folder {
 public:
  explicit Folder(int fd) : fd_(fd) {}
  ~Folder() {
    if (stream_ != nullptr) {
      ::closedir(stream_);
    } else if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  // Copies are deleted so one descriptor is never closed twice.
  Folder(const Folder &) = delete;
  Folder &operator=(const Folder &) = delete;
  int fd() const { return fd_; }
  // Opens the listing lazily on a duplicate of fd_, so fd_ stays free for openat and unlinkat.
  // Gives null when that fails.
  DIR *stream() {
    if (stream_ == nullptr && fd_ >= 0) {
      const int listing = ::dup(fd_);
      stream_ = listing >= 0 ? ::fdopendir(listing) : nullptr;
      if (stream_ == nullptr && listing >= 0) ::close(listing);
    }
    return stream_;
  }

 private:
  int fd_;
  DIR *stream_ = nullptr;
};

// Gives the owner the rights to change a folder (a locked folder is unlocked).
bool Unlock(int fd, int mode) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && ::fchmod(fd, status.st_mode | static_cast<mode_t>(mode)) == 0;
}

int OpenSubfolder(int parent, const char *name) {
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::openat(parent, name, kFlags);
  // fchmodat sets the mode to exactly S_IRWXU (0700), dropping any group and other bits.
  if (fd < 0 && errno == EACCES) {
    // A folder that its owner may not read: open it up for the owner first.
    if (::fchmodat(parent, name, S_IRWXU, 0) == 0) fd = ::openat(parent, name, kFlags);
  }
  return fd;
}

// Declared ahead because DeleteEntry and DeleteContents call each other.
OSErr DeleteContents(int folder, Deletion &deletion);

// Removes one entry of a folder: a subfolder with its contents, anything else
// (files, links, companions) by unlinking the name. A locked folder is unlocked
// once and the removal tried again.
OSErr DeleteEntry(int folder, const char *name, unsigned char type, Deletion &deletion) {
  // Some file systems report DT_UNKNOWN. The stat does not follow links, and an entry that
  // vanished counts as removed.
  if (type == DT_UNKNOWN) {
    struct stat status {};
    if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
      return errno == ENOENT ? OSErr{noErr} : ResultFromErrno(errno);
    }
    // Everything that is not a folder, links included, is treated as DT_REG and unlinked.
    type = S_ISDIR(status.st_mode) ? DT_DIR : DT_REG;
  }
  if (type == DT_DIR) {
    // A subfolder is emptied through its own descriptor before it is removed; inner closes it on
    // every return.
    Folder inner(OpenSubfolder(folder, name));
    if (inner.fd() < 0) return errno == ENOENT ? OSErr{noErr} : ResultFromErrno(errno);
    if (const OSErr error = DeleteContents(inner.fd(), deletion); error != noErr) return error;
  }
  const int flags = type == DT_DIR ? AT_REMOVEDIR : 0;
  // ENOENT means someone else removed the entry first, which counts as success.
  if (::unlinkat(folder, name, flags) == 0 || errno == ENOENT) return noErr;
  // On a permission error the parent gets its owner's write and search bits and the unlink is
  // tried once more.
  if ((errno == EACCES || errno == EPERM) && Unlock(folder, S_IWUSR | S_IXUSR) &&
      ::unlinkat(folder, name, flags) == 0) {
    return noErr;
  }
  // A folder that still holds entries gives fBsyErr.
  return errno == ENOTEMPTY ? OSErr{fBsyErr} : ResultFromErrno(errno);
}

// Reads through its own duplicate of folder. errno is reset before each readdir because a null
// entry means either the end or an error.
OSErr DeleteContents(int folder, Deletion &deletion) {
  Folder listing(::dup(folder));
  DIR *stream = listing.stream();
  if (stream == nullptr) return ResultFromErrno(errno);
  while (true) {
    errno = 0;
    const dirent *entry = ::readdir(stream);
    if (entry == nullptr) return errno == 0 ? OSErr{noErr} : ResultFromErrno(errno);
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    // The idle routine runs before each entry other than "." and "..". A nonzero answer marks the
    // stop and returns up through every level.
    if (deletion.idleProc != nullptr) {
      if (const OSErr stop = deletion.idleProc(deletion.idleValue); stop != noErr) {
        deletion.stopped = true;
        return stop;
      }
    }
    if (const OSErr error = DeleteEntry(folder, entry->d_name, entry->d_type, deletion); error != noErr) {
      return error;
    }
  }
}

// O_DIRECTORY with O_NOFOLLOW fails with ENOTDIR on a file and ELOOP on a link; both become
// dirNFErr.
OSErr OpenFolderOf(const FSSpec *folder, int *fd) {
  if (folder == nullptr) return paramErr;
  std::string path;
  if (const OSErr error = vigil::files::PathFromSpec(folder, &path); error != noErr) return error;
  *fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (*fd >= 0) return noErr;
  return errno == ENOTDIR || errno == ELOOP ? OSErr{dirNFErr} : ResultFromErrno(errno);
}

OSErr DeleteFolderContents(const FSSpec *folder, Deletion &deletion) {
  int fd = -1;
  if (const OSErr error = OpenFolderOf(folder, &fd); error != noErr) return error;
  // Owns the descriptor so it is closed whatever DeleteContents returns.
  const Folder open(fd);
  return DeleteContents(fd, deletion);
}

// The contents go first, then the lock is cleared (its result ignored), then the empty folder is
// deleted.
OSErr DeleteFolder(const FSSpec *folder, Deletion &deletion) {
  if (const OSErr error = DeleteFolderContents(folder, deletion); error != noErr) return error;
  FSpRstFLock(folder);
  return FSpDelete(folder);
}

// Gives false when the item's information cannot be read.
bool IsInvisible(const FSRef &ref) {
  LSItemInfoRecord info{};
  return LSCopyItemInfoForRefCompat(&ref, kLSRequestBasicFlagsOnly, &info) == noErr &&
         (info.flags & kLSItemInfoIsInvisible) != 0;
}

// Collects the invisible items below a folder; an invisible folder's contents
// go with it and are not looked into. Links are never followed.
OSErr CollectInvisibles(const std::string &folder, std::vector<FSSpec> *found) {
  Folder open(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  DIR *stream = open.stream();
  if (stream == nullptr) return ResultFromErrno(errno);
  while (const dirent *entry = ::readdir(stream)) {
    const std::string_view name = entry->d_name;
    // Companion entries are skipped; they are not collected or looked into.
    if (name == "." || name == ".." || vigil::files::IsCompanionName(name)) continue;
    const std::string path = vigil::JoinPath(folder, name);
    FSRef ref{};
    struct stat status {};
    if (const OSErr error = vigil::files::RefFromPath(path, &ref, &status); error != noErr) {
      if (error == fnfErr) continue;  // gone meanwhile
      return error;
    }
    // An invisible folder is collected whole, so its contents are not searched.
    if (IsInvisible(ref)) {
      FSSpec fileSpec{};
      if (const OSErr error = FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &fileSpec, nullptr);
          error != noErr) {
        return error;
      }
      found->push_back(fileSpec);
    } else if (S_ISDIR(status.st_mode)) {
      if (const OSErr error = CollectInvisibles(path, found); error != noErr) return error;
    }
  }
  return noErr;
}

OSErr TrashItem(const FSSpec *item, FSDeleteIdleProcPtr idleProc, void *idleValue) {
  if (item == nullptr) return paramErr;
  CInfoPBRec record{};
  if (const OSErr error = FSpGetCatInfo(item, &record); error != noErr) return error;
  Deletion deletion{idleProc, idleValue};
  OSErr result = noErr;
  // The folder bit of the catalog record chooses between emptying the folder and deleting one
  // file.
  if ((record.hFileInfo.ioFlAttrib & kioFlAttribDirMask) != 0) {
    result = DeleteFolder(item, deletion);
  } else {
    FSpRstFLock(item);
    result = FSpDelete(item);
  }
  // A stop asked for by the idle routine is the caller's wish, not a failure
  // to dispose of the item: what is left stays where it is.
  if (result == noErr || result == fnfErr || deletion.stopped) return result;
  // Any other failure, such as a file still open, falls back to the trash.
  return FSpMoveToTrash(item);
}

}  // namespace

extern "C" OSErr FSpDeleteFolderContents(const FSSpec *folder, FSDeleteIdleProcPtr idleProc,
                                         void *idleValue) {
  Deletion deletion{idleProc, idleValue};
  return DeleteFolderContents(folder, deletion);
}

extern "C" OSErr FSpDeleteFolder(const FSSpec *folder, FSDeleteIdleProcPtr idleProc, void *idleValue) {
  Deletion deletion{idleProc, idleValue};
  return DeleteFolder(folder, deletion);
}

extern "C" OSErr FSpTrashItem(const FSSpec *item) { return TrashItem(item, nullptr, nullptr); }

extern "C" OSErr FSpTrashItemWithIdle(const FSSpec *item, FSDeleteIdleProcPtr idleProc,
                                      void *idleValue) {
  return TrashItem(item, idleProc, idleValue);
}

extern "C" OSErr FSpMoveToTrash(const FSSpec *item) {
  if (item == nullptr) return paramErr;
  SInt16 trashVolume = 0;
  SInt32 trashFolder = 0;
  // kCreateFolder makes the trash folder when it is missing.
  if (const OSErr error = FindFolder(item->vRefNum, kTrashFolderType, kCreateFolder, &trashVolume,
                                     &trashFolder);
      error != noErr) {
    return error;
  }
  // Keeps the item's name. Only a name clash (dupFNErr) leads to renaming; every other result is
  // returned as it is.
  OSErr result = CatMove(item->vRefNum, item->parID, item->name, trashFolder, nullptr);
  if (result != dupFNErr) return result;
  // The trash folder's own triple: its volume and folder with no name.
  FSSpec trash{};
  if (const OSErr error = FSMakeFSSpec(trashVolume, trashFolder, nullptr, &trash); error != noErr) {
    return error;
  }
  // Renames a copy, so the caller's triple is left as it was while renamed takes the new name.
  FSSpec renamed = *item;
  if (const OSErr error = FSpRenameUniquely(&renamed, &trash, nullptr); error != noErr) return error;
  return CatMove(renamed.vRefNum, renamed.parID, renamed.name, trashFolder, nullptr);
}

extern "C" OSErr FSMoveToTrash(const FSRef *ref, FSRef *outRef) {
  FSCatalogInfo info{};
  if (const OSErr error = FSGetCatalogInfo(ref, kFSCatInfoVolume, &info, nullptr, nullptr, nullptr);
      error != noErr) {
    return error;
  }
  SInt16 trashVolume = 0;
  SInt32 trashFolder = 0;
  // Finds the trash of the item's own volume.
  if (const OSErr error = FindFolder(info.volume, kTrashFolderType, kCreateFolder, &trashVolume,
                                     &trashFolder);
      error != noErr) {
    return error;
  }
  std::string item, files;
  if (const OSErr error = vigil::files::PathFromRef(ref, &item); error != noErr) return error;
  if (const OSErr error = vigil::files::FolderPathFromID(trashVolume, trashFolder, &files);
      error != noErr) {
    return error;
  }
  std::string moved;
  // Numbered naming gives a clashing name a new one in the trash.
  if (const OSErr error = vigil::files::MoveIntoTrash(item, vigil::FolderOfPath(files),
                                                      vigil::files::TrashNaming::kNumbered, &moved);
      error != noErr) {
    return error;
  }
  // A reference to the moved item is made only when one is asked for.
  return outRef != nullptr ? vigil::files::RefFromPath(moved, outRef) : OSErr{noErr};
}

extern "C" OSErr FSRefDeleteInvisibles(const FSRef *ref) {
  std::string path;
  struct stat status {};
  if (const OSErr error = vigil::files::PathFromRef(ref, &path, &status); error != noErr) return error;
  // An item that is not a folder is deleted only when invisible; a visible one is left alone with
  // noErr.
  if (!S_ISDIR(status.st_mode)) {
    if (!IsInvisible(*ref)) return noErr;
    FSCatalogInfo info{};
    if (const OSErr error = FSGetCatalogInfo(ref, kFSCatInfoNodeFlags, &info, nullptr, nullptr, nullptr);
        error != noErr) {
      return error;
    }
    // Clears only the locked bit so the delete can go through.
    info.nodeFlags &= static_cast<UInt16>(~kFSNodeLockedMask);
    if (const OSErr error = FSSetCatalogInfo(ref, kFSCatInfoNodeFlags, &info); error != noErr) {
      return error;
    }
    return FSDeleteObject(ref);
  }
  std::vector<FSSpec> invisibles;
  // Collecting first keeps the deletions from changing the folders while they are being read.
  if (const OSErr error = CollectInvisibles(path, &invisibles); error != noErr) return error;
  for (const FSSpec &item : invisibles) {
    // Stops at the first item that can be neither deleted nor trashed.
    if (const OSErr error = FSpTrashItem(&item); error != noErr) return error;
  }
  return noErr;
}
