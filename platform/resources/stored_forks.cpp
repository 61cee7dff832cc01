#include "platform/resources/stored_forks.hpp"

#include "platform/core/big_endian.hpp"
#include "platform/core/result_codes.h"
#include "platform/files/apple_double.hpp"
#include "platform/files/companion_store.hpp"
#include "platform/files/errno_result.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vigil::resources {
namespace {

constexpr uint32_t kMagic = 0x00051607;
constexpr uint32_t kVersion2 = 0x00020000;
constexpr size_t kHeaderSize = 26;
constexpr size_t kDescriptorSize = 12;
constexpr size_t kMaxEntries = 15;

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads exactly size bytes at offset; false on a short read or an error.
bool ReadAt(int fd, uint8_t *bytes, size_t size, off_t offset) {
  while (size > 0) {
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
  fork->clear();
  const std::string path = files::CompanionPath(itemPath);
  if (path.empty()) return noErr;
  const Descriptor companion(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (companion.get() < 0) {
    return errno == ENOENT || errno == ENAMETOOLONG ? OSErr(noErr) : OSErr(mapReadErr);
  }
  struct stat status {};
  if (fstat(companion.get(), &status) != 0 || !S_ISREG(status.st_mode)) return mapReadErr;
  const auto size = static_cast<uint64_t>(status.st_size);
  // The header and the largest list of entries, read in one call.
  uint8_t header[kHeaderSize + kMaxEntries * kDescriptorSize];
  const size_t headerRead = static_cast<size_t>(std::min<uint64_t>(size, sizeof header));
  if (size < kHeaderSize || !ReadAt(companion.get(), header, headerRead, 0) ||
      ReadBigEndian(header, 4) != kMagic || ReadBigEndian(header + 4, 4) != kVersion2) {
    return mapReadErr;
  }
  const size_t count = ReadBigEndian(header + 24, 2);
  if (count == 0 || count > kMaxEntries || kHeaderSize + count * kDescriptorSize > headerRead) {
    return mapReadErr;
  }
  uint64_t forkOffset = 0;
  uint64_t forkLength = 0;
  uint32_t seen[kMaxEntries];
  for (size_t i = 0; i < count; ++i) {
    const uint8_t *descriptor = header + kHeaderSize + i * kDescriptorSize;
    seen[i] = static_cast<uint32_t>(ReadBigEndian(descriptor, 4));
    const uint64_t offset = ReadBigEndian(descriptor + 4, 4);
    const uint64_t length = ReadBigEndian(descriptor + 8, 4);
    if (offset > size || length > size - offset || std::count(seen, seen + i, seen[i]) != 0) {
      return mapReadErr;
    }
    if (seen[i] == files::kEntryResourceFork) {
      forkOffset = offset;
      forkLength = length;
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
