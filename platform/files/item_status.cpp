/*
 * Reads an item's status without following symbolic links and turns errno into the file manager's
 * result codes. ItemStatusAt asks statx for the basic fields and the birth time in one call and
 * rebuilds the lstat form from the answer. ItemStatusAndCreation is that same call made against
 * the current folder. CreationTime asks only for the birth time when a status is already at hand.
 * ImpliedFinderFlags works from the name and mode alone.
 */
#include "platform/files/item_status.hpp"

#include "platform/core/result_codes.h"
#include "platform/files/errno_result.hpp"
#include "platform/files/file_manager_types.h"

#include <fcntl.h>
#include <sys/sysmacros.h>

#include <cerrno>

namespace vigil::files {

OSErr ItemStatus(const std::string &path, struct stat *status) {
  if (lstat(path.c_str(), status) == 0) return noErr;
  return ResultFromErrno(errno);
}

OSErr ItemStatusAndCreation(const std::string &path, struct stat *status, timespec *created) {
  return ItemStatusAt(AT_FDCWD, path.c_str(), status, created);
}

OSErr ItemStatusAt(int folderFd, const char *name, struct stat *status, timespec *created) {
  // Filled by the kernel as far as the mask it answers says; walks call this
  // once for every item, so nothing is cleared twice.
  struct statx extended;
  // AT_SYMLINK_NOFOLLOW keeps lstat's behaviour, so a symbolic link reports on itself rather than
  // on its target.
  if (statx(folderFd, name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME,
            &extended) != 0) {
    return ResultFromErrno(errno);
  }
  const auto time = [](const statx_timestamp &stamp) {
    return timespec{static_cast<time_t>(stamp.tv_sec), static_cast<long>(stamp.tv_nsec)};
  };
  *status = {};
  // statx gives device numbers as a separate major and minor; makedev joins them into the single
  // dev_t that lstat reports.
  status->st_dev = makedev(extended.stx_dev_major, extended.stx_dev_minor);
  status->st_ino = extended.stx_ino;
  status->st_mode = extended.stx_mode;
  status->st_nlink = extended.stx_nlink;
  status->st_uid = extended.stx_uid;
  status->st_gid = extended.stx_gid;
  status->st_rdev = makedev(extended.stx_rdev_major, extended.stx_rdev_minor);
  status->st_size = static_cast<off_t>(extended.stx_size);
  status->st_blksize = static_cast<blksize_t>(extended.stx_blksize);
  status->st_blocks = static_cast<blkcnt_t>(extended.stx_blocks);
  status->st_atim = time(extended.stx_atime);
  status->st_mtim = time(extended.stx_mtime);
  status->st_ctim = time(extended.stx_ctime);
  *created = (extended.stx_mask & STATX_BTIME) != 0 ? time(extended.stx_btime) : status->st_mtim;
  return noErr;
}

timespec CreationTime(const std::string &path, const struct stat &status) {
  struct statx extended {};
  // A failed statx is not reported; like a missing birth time, it falls back to the caller's
  // modification time.
  if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &extended) == 0 &&
      (extended.stx_mask & STATX_BTIME) != 0) {
    return {static_cast<time_t>(extended.stx_btime.tv_sec),
            static_cast<long>(extended.stx_btime.tv_nsec)};
  }
  return status.st_mtim;
}

UInt16 ImpliedFinderFlags(std::string_view name, const struct stat &status) {
  UInt16 flags = 0;
  // For example, ".profile" gets kIsInvisible, while "a.txt" and "." inside a name do not.
  if (name.starts_with('.')) flags |= kIsInvisible;
  if (S_ISLNK(status.st_mode)) flags |= kIsAlias;
  return flags;
}

}  // namespace vigil::files
