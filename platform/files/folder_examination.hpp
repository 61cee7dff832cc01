// What a folder watch reads of its folder at each check, and no more: the folder
// located once from its triple (its folder's status and its own, no volume
// lookup, creation date or time zone), and its item count read again only when
// the folder may have changed since the count it holds.
//
// When a folder entry is added, removed or renamed, a local file system sets
// the folder's modification time to the current time. So when that time
// (nanoseconds, with the same device and inode) is the one seen when the held
// count was read, and was already at least 2 seconds older than the moment that
// reading began, no change can have happened since: a later change would carry
// a later time, even on a file system whose times are as coarse as 2 seconds.
// Network and FUSE file systems may cache times or set them on another machine's
// clock, so there the folder is always read.
#pragma once

#include "platform/core/base_types.h"
#include "platform/files/file_manager_types.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace vigil::files {

// Whether a file system type (statfs f_type) keeps folder times a watch can
// trust: neither a network nor a FUSE nor a cluster file system.
bool IsLocalFileSystemType(unsigned long type);

// What the examination asks the system, replaceable in tests: the current time
// (nanoseconds since 1970 UTC, the clock file systems stamp with) and whether
// the folder at a path is on a local file system.
struct ExaminationSeams {
  SInt64 (*now)();
  bool (*isLocal)(const std::string &folderPath);
};
ExaminationSeams SystemSeams();

class FolderExamination {
 public:
  explicit FolderExamination(ExaminationSeams seams = SystemSeams()) : seams_(seams) {}

  // Forgets what was seen: the next count reads the folder.
  void Forget();

  // Locates the item a triple names: noErr when it exists (isFolder() tells
  // whether it is a folder rather than a file, link or alias to resolve first),
  // else the error of the lookup.
  OSErr Locate(const FSSpec &fileSpec);
  bool isFolder() const { return S_ISDIR(status_.st_mode); }
  // The located item's path.
  const std::string &path() const { return path_; }
  // Whether the located item is the one located before (same device and inode).
  bool sameItemAsBefore() const { return sameItem_; }
  // The located item's modification time, in nanoseconds since 1970 UTC.
  SInt64 modificationNanoseconds() const;
  dev_t device() const { return status_.st_dev; }
  ino_t inode() const { return status_.st_ino; }
  // Whether the located item is on a local file system (asked once per device).
  bool onLocalFileSystem();

  // The located folder's item count (companions and "." and ".." left out),
  // read only when the held count may be out of date; the file system's error
  // when it cannot be read.
  OSErr CountItems(UInt32 *count);
  // Whether the last CountItems read the folder.
  bool countWasRead() const { return countWasRead_; }

 private:
  bool heldCountIsCurrent();

  ExaminationSeams seams_;
  std::string path_;
  struct stat status_ {};
  SInt64 locatedAt_ = 0;
  bool sameItem_ = false;
  bool located_ = false;
  // The count held, with what the folder showed when it was read.
  bool held_ = false;
  UInt32 heldCount_ = 0;
  dev_t heldDevice_ = 0;
  ino_t heldInode_ = 0;
  SInt64 heldModified_ = 0;
  SInt64 heldAt_ = 0;
  bool countWasRead_ = false;
  // Whether the last device seen is local, asked once per device.
  dev_t localityDevice_ = 0;
  bool localityKnown_ = false;
  bool local_ = false;
};

}  // namespace vigil::files
