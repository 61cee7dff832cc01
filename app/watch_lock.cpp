/*
 * Gives each settings document one lock file in a per-user folder, named by a hash of the
 * document's canonical path. Take opens that file and tries a non-blocking exclusive flock: on
 * success it writes its own process ID into the file, and on failure it reads the holder's ID
 * back. A WatchLock owns the descriptor and closes it on destruction or when another lock is moved
 * over it, which releases the flock. A moved-from lock, or one whose file could not be opened,
 * holds -1 and closes nothing.
 */
#include "app/watch_lock.hpp"

#include "platform/desktop/localized_strings.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

namespace vigil::app {
namespace {

// The folder of the lock files, made private to the user.
std::string LockFolder() {
  const char *runtime = std::getenv("XDG_RUNTIME_DIR");
  // A relative or empty XDG_RUNTIME_DIR is ignored in favour of a folder named with the user ID,
  // e.g. /tmp/vigil-1000 for user 1000.
  const std::string base = runtime != nullptr && *runtime == '/'
                               ? std::string(runtime) + "/vigil"
                               : "/tmp/vigil-" + std::to_string(getuid());
  // mkdir's result is ignored: an existing folder is simply reused, and a folder that cannot be
  // made shows up later as open failing in Take.
  mkdir(base.c_str(), 0700);
  return base;
}

std::string CanonicalPath(const std::string &path) {
  std::error_code error;
  // weakly_canonical resolves links and .. across the part of the path that exists, so a document
  // that is missing still gets a stable name; if it fails, the absolute, lexically normalized path
  // is hashed instead.
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  return error ? std::filesystem::absolute(path, error).lexically_normal().string() : canonical.string();
}

// FNV-1a, 64 bits: a short, stable file name for any path.
std::string HashName(const std::string &text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char name[32];
  // Sixteen zero-padded hex digits keep every name the same length; a hash of 0xab gives
  // watch-00000000000000ab.lock.
  std::snprintf(name, sizeof name, "watch-%016llx.lock", static_cast<unsigned long long>(hash));
  return name;
}

pid_t ReadHolder(int descriptor) {
  char text[32] = {};
  // At most 31 bytes are read from offset 0, leaving the zero terminator, and atol stops at the
  // newline; an empty file, a read error or text that is not a number gives 0.
  const ssize_t got = pread(descriptor, text, sizeof text - 1, 0);
  return got > 0 ? static_cast<pid_t>(std::atol(text)) : 0;
}

}  // namespace

std::string WatchLockPath(const std::string &documentPath) {
  return LockFolder() + "/" + HashName(CanonicalPath(documentPath));
}

std::string AlreadyWatchedMessage(const std::string &documentPath, pid_t holder) {
  using desktop::LocalizedString;
  std::string text = desktop::FormatWithString(LocalizedString("\"%s\" is already being watched"), documentPath);
  if (holder > 0) text += desktop::FormatWithInteger(LocalizedString(" by another Vigil (process %d)"), holder);
  return text + LocalizedString("; each change then gets its reactions twice.");
}

std::optional<WatchLock> WatchLock::Take(const std::string &documentPath, pid_t *holder) {
  *holder = 0;
  const std::string path = WatchLockPath(documentPath);
  const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // A file that cannot be opened yields a lock holding -1, which the caller treats as taken.
  if (descriptor < 0) return WatchLock(-1);
  if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    *holder = ReadHolder(descriptor);
    close(descriptor);
    return std::nullopt;
  }
  const std::string pid = std::to_string(getpid()) + "\n";
  // Truncating first keeps a shorter ID from leaving digits of a longer earlier one behind; a
  // failed write is ignored, since the flock alone marks the watch.
  if (ftruncate(descriptor, 0) == 0) {
    [[maybe_unused]] const ssize_t written = pwrite(descriptor, pid.data(), pid.size(), 0);
  }
  return WatchLock(descriptor);
}

WatchLock::WatchLock(WatchLock &&other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

WatchLock &WatchLock::operator=(WatchLock &&other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) close(descriptor_);
    // This lock's descriptor is closed before the other's is taken; the self check keeps
    // self-assignment from closing the descriptor it keeps.
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

WatchLock::~WatchLock() {
  if (descriptor_ >= 0) close(descriptor_);  // lets go of the lock
}

}  // namespace vigil::app
