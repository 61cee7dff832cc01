/*
 * Reads an item's resource fork out of its AppleDouble companion with POSIX calls. The companion
 * must be a regular file; its header and entry list are read in one call and checked by
 * CompanionEntryPlaces. The resource fork entry's bytes are then read straight into the caller's
 * buffer. A missing companion counts as an empty fork; other failures answer mapReadErr.
 */
#include "platform/resources/stored_forks.hpp"

#include "platform/core/result_codes.h"
#include "platform/files/apple_double.hpp"
#include "platform/files/companion_store.hpp"
#include "platform/files/errno_result.hpp"
#include "platform/files/file_descriptor.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vigil::resources {
namespace {

// Reads exactly size bytes at offset; false on a short read or an error.
bool ReadAt(int fd, uint8_t *bytes, size_t size, off_t offset) {
  while (size > 0) {
    // pread may return fewer bytes than asked for, so the loop continues from where it stopped.
    // EINTR retries, and 0 means the file ended early.
    const ssize_t got = pread(fd, bytes, size, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<size_t>(got);
    offset += got;
  }
  return true;
}

}  // namespace

OSErr ReadStoredFork(const std::string &itemPath, ForkBytes *fork) {
  // Cleared first so that each noErr return with no fork entry answers an empty fork.
  fork->clear();
  const std::string path = files::CompanionPath(itemPath);
  if (path.empty()) return noErr;
  const files::FileDescriptor companion(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (companion.get() < 0) {
    // A missing companion, or a name too long to have one, means no stored fork.
    return errno == ENOENT || errno == ENAMETOOLONG ? OSErr(noErr) : OSErr(mapReadErr);
  }
  struct stat status {};
  if (fstat(companion.get(), &status) != 0 || !S_ISREG(status.st_mode)) return mapReadErr;
  const auto size = static_cast<uint64_t>(status.st_size);
  // The header and the largest list of entries, read in one call.
  uint8_t header[files::kCompanionHeaderLimit];
  // A companion shorter than the header limit is read whole.
  const size_t headerRead = static_cast<size_t>(std::min<uint64_t>(size, sizeof header));
  if (!ReadAt(companion.get(), header, headerRead, 0)) return mapReadErr;
  const auto places = files::CompanionEntryPlaces(std::span(header, headerRead), size);
  if (!places) return mapReadErr;
  uint64_t forkOffset = 0;
  uint64_t forkLength = 0;
  // With no fork entry the length stays 0, and the zero-byte read answers an empty fork.
  for (const files::CompanionEntryPlace &place : *places) {
    if (place.id == files::kEntryResourceFork) {
      forkOffset = place.offset;
      forkLength = place.length;
    }
  }
  fork->resize(forkLength);
  if (!ReadAt(companion.get(), fork->data(), forkLength, static_cast<off_t>(forkOffset))) {
    fork->clear();
    return mapReadErr;
  }
  return noErr;
}

}  // namespace vigil::resources
