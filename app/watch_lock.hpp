// Marks a settings document as being watched, for every Vigil of the user: a
// lock file per document under $XDG_RUNTIME_DIR/vigil (else a private folder
// under /tmp), held with flock for as long as the watch runs. The kernel lets go
// of it when the holder ends, however it ends, so a stale lock never stays.
// The file holds the holder's process ID, which the warning names.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace vigil::app {

class WatchLock {
 public:
  // Takes the lock of the document at documentPath. Answers nothing when
  // another watch holds it, and then sets *holder to that watch's process ID
  // (0 when it cannot be read). A lock that cannot be made at all (no folder to
  // keep it in) counts as taken, so that watching never depends on it.
  static std::optional<WatchLock> Take(const std::string &documentPath, pid_t *holder);

  WatchLock(WatchLock &&other) noexcept;
  WatchLock &operator=(WatchLock &&other) noexcept;
  WatchLock(const WatchLock &) = delete;
  WatchLock &operator=(const WatchLock &) = delete;
  ~WatchLock();

 private:
  explicit WatchLock(int descriptor) : descriptor_(descriptor) {}
  int descriptor_ = -1;
};

// The lock file of a document: one name per document, however it is named
// (relative paths and symbolic links resolved).
std::string WatchLockPath(const std::string &documentPath);

// The warning for a document that another watch holds.
std::string AlreadyWatchedMessage(const std::string &documentPath, pid_t holder);

}  // namespace vigil::app
