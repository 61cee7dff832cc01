#include "platform/files/folder_examination.hpp"

#include "platform/core/result_codes.h"
#include "platform/files/folder_entries.hpp"
#include "platform/files/item_locator.hpp"
#include "platform/files/item_status.hpp"

#include <sys/statfs.h>

#include <ctime>

namespace vigil::files {
namespace {

// Times closer than this to the moment a count was read may still be shared by
// a later change (file-system clocks tick coarsely: 2 seconds on FAT).
constexpr SInt64 kSettledNanoseconds = 2'000'000'000;

SInt64 RealtimeNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now);
}

bool FolderIsOnLocalFileSystem(const std::string &folderPath) {
  struct statfs info {};
  return statfs(folderPath.c_str(), &info) == 0 && IsLocalFileSystemType(static_cast<unsigned long>(info.f_type));
}

}  // namespace

bool IsLocalFileSystemType(unsigned long type) {
  switch (type) {
    case 0x6969:      // nfs
    case 0x517B:      // smb
    case 0xFF534D42:  // cifs
    case 0xFE534D42:  // smb2/smb3
    case 0x564C:      // ncp
    case 0x01021997:  // 9p (v9fs)
    case 0x00C36400:  // ceph
    case 0x5346414F:  // afs
    case 0x6B414653:  // kafs
    case 0x73757245:  // coda
    case 0x01161970:  // gfs2
    case 0x7461636F:  // ocfs2
    case 0x65735546:  // fuse (sshfs, cloud drives, ...)
    case 0x65735543:  // fusectl
      return false;
    default: return true;
  }
}

ExaminationSeams SystemSeams() { return {RealtimeNanoseconds, FolderIsOnLocalFileSystem}; }

void FolderExamination::Forget() {
  held_ = false;
  located_ = false;
  localityKnown_ = false;
}

OSErr FolderExamination::Locate(const FSSpec &fileSpec) {
  const dev_t device = status_.st_dev;
  const ino_t inode = status_.st_ino;
  const bool wasLocated = located_;
  // The moment before the status is read: a count that follows reflects at
  // least every change stamped before it.
  locatedAt_ = seams_.now();
  located_ = false;
  if (const OSErr error = PathFromSpec(&fileSpec, &path_, &status_); error != noErr) return error;
  located_ = true;
  sameItem_ = wasLocated && status_.st_dev == device && status_.st_ino == inode;
  return noErr;
}

SInt64 FolderExamination::modificationNanoseconds() const { return Nanoseconds(status_.st_mtim); }

bool FolderExamination::heldCountIsCurrent() {
  const SInt64 modified = modificationNanoseconds();
  if (!held_ || status_.st_dev != heldDevice_ || status_.st_ino != heldInode_ || modified != heldModified_ ||
      heldAt_ - modified < kSettledNanoseconds) {
    return false;
  }
  return onLocalFileSystem();
}

bool FolderExamination::onLocalFileSystem() {
  if (!localityKnown_ || localityDevice_ != status_.st_dev) {
    local_ = seams_.isLocal(path_);
    localityDevice_ = status_.st_dev;
    localityKnown_ = true;
  }
  return local_;
}

OSErr FolderExamination::CountItems(UInt32 *count) {
  if (!located_ || !isFolder()) return dirNFErr;
  countWasRead_ = !heldCountIsCurrent();
  if (!countWasRead_) {
    *count = heldCount_;
    return noErr;
  }
  held_ = false;
  UInt32 entries = 0;
  if (const OSErr error = CountFolderEntries(path_, &entries); error != noErr) return error;
  *count = heldCount_ = entries;
  heldDevice_ = status_.st_dev;
  heldInode_ = status_.st_ino;
  heldModified_ = modificationNanoseconds();
  heldAt_ = locatedAt_;
  held_ = true;
  return noErr;
}

}  // namespace vigil::files
