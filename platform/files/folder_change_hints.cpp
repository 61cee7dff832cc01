/*
 * Keeps one nonblocking inotify descriptor on a folder and drains its queued events into entry
 * names. Watch checks, after adding the watch, that the path still names the expected device and
 * inode; Collect clears trusted_ on any event or read error that means events may be missing, and
 * only a new Watch sets it again.
 */
#include "platform/files/folder_change_hints.hpp"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace vigil::files {
namespace {

// Every change to an entry's name, contents, size, times or inode; and the
// folder's own removal, move or unmounting, after which its notices end.
constexpr std::uint32_t kEntryChanges =
    IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO;
// IN_IGNORED, IN_Q_OVERFLOW and IN_UNMOUNT arrive whether asked for or not; listing them lets one
// mask also test each event.
constexpr std::uint32_t kWatchEnded = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED | IN_Q_OVERFLOW;

}  // namespace

bool FolderChangeHints::Watch(const std::string &folderPath, dev_t device, ino_t inode) {
  Stop();
  notices_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (notices_ < 0) return false;
  if (inotify_add_watch(notices_, folderPath.c_str(), kEntryChanges | kWatchEnded | IN_ONLYDIR) < 0) {
    Stop();
    return false;
  }
  // The path may have come to name another folder before the watch was set.
  struct stat status {};
  if (stat(folderPath.c_str(), &status) != 0 || status.st_dev != device || status.st_ino != inode) {
    Stop();
    return false;
  }
  device_ = device;
  inode_ = inode;
  trusted_ = true;
  return true;
}

void FolderChangeHints::Stop() {
  if (notices_ >= 0) close(notices_);
  notices_ = -1;
  trusted_ = false;
}

bool FolderChangeHints::IsWatching(dev_t device, ino_t inode) const {
  return notices_ >= 0 && trusted_ && device_ == device && inode_ == inode;
}

bool FolderChangeHints::Collect(std::vector<std::string> *names) {
  if (notices_ < 0) return false;
  alignas(inotify_event) std::array<char, 64 * 1024> buffer;
  for (;;) {
    const ssize_t length = read(notices_, buffer.data(), buffer.size());
    if (length < 0) {
      if (errno == EINTR) continue;
      // EAGAIN means the queue is drained; any other error leaves the events unknown.
      if (errno != EAGAIN) trusted_ = false;
      break;
    }
    if (length == 0) break;
    for (ssize_t offset = 0; offset < length;) {
      inotify_event event;
      // Copied out because a record's alignment is not kept after a variable-length name; the name
      // is NUL-padded within len bytes.
      std::memcpy(&event, buffer.data() + offset, sizeof event);
      if ((event.mask & kWatchEnded) != 0) trusted_ = false;
      if (event.len != 0) names->emplace_back(buffer.data() + offset + sizeof event);
      offset += static_cast<ssize_t>(sizeof event + event.len);
    }
  }
  return trusted_;
}

}  // namespace vigil::files
