/*
 * Builds a copy of a data fork in a TemporaryFile beside the destination and only then gives it
 * the destination's name. CopyRange moves the bytes with copy_file_range and hands the rest to
 * CopyThroughBuffer when the kernel cannot copy between the two files. Both work at explicit
 * offsets, so the descriptors' file positions never move. TemporaryFile removes the partial copy
 * on every early return until Keep marks it renamed. AppendDataFork instead writes in place at the
 * destination's old end.
 */
#include "platform/files/data_fork_copies.hpp"

#include "platform/core/lexical_path.hpp"
#include "platform/core/result_codes.h"
#include "platform/files/companion_store.hpp"
#include "platform/files/errno_result.hpp"
#include "platform/files/file_descriptor.hpp"
#include "platform/files/item_status.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace vigil::files {
namespace {

// A temporary file in a folder, removed again unless it was renamed away.
class TemporaryFile {
 public:
  // path_ is declared before fd_, so it is built before mkostemp fills in its XXXXXX in place; on
  // failure fd_ holds -1 and nothing is removed later.
  explicit TemporaryFile(const std::string &folder)
      : path_(JoinPath(folder, "._vigil-copy-XXXXXX")), fd_(::mkostemp(path_.data(), O_CLOEXEC)) {}
  // After a successful rename path_ names the destination, so Keep must be called then or this
  // would unlink the finished file.
  ~TemporaryFile() {
    if (fd_.get() >= 0 && !kept_) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile &) = delete;
  TemporaryFile &operator=(const TemporaryFile &) = delete;
  int fd() const { return fd_.get(); }
  const std::string &path() const { return path_; }
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  FileDescriptor fd_;
  bool kept_ = false;
};

// Works with pread and pwrite at explicit offsets. The buffer is at most 1 MiB (1 << 20) and never
// larger than count: a 3000-byte copy uses a 3000-byte buffer, and count 0 allocates nothing.
OSErr CopyThroughBuffer(int from, uint64_t fromOffset, int to, uint64_t toOffset, uint64_t count) {
  std::vector<uint8_t> buffer(static_cast<size_t>(std::min<uint64_t>(count, 1u << 20)));
  while (count > 0) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(count, buffer.size()));
    const ssize_t got = ::pread(from, buffer.data(), want, static_cast<off_t>(fromOffset));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return ResultFromErrno(errno);
    if (got == 0) return eofErr;
    // Repeats until every byte of this read is written, because a write may take fewer bytes than
    // asked.
    for (ssize_t done = 0; done < got;) {
      const ssize_t wrote = ::pwrite(to, buffer.data() + done, static_cast<size_t>(got - done),
                                     static_cast<off_t>(toOffset + static_cast<uint64_t>(done)));
      if (wrote < 0 && errno == EINTR) continue;
      // A write that takes zero bytes is treated as a full disk.
      if (wrote <= 0) return wrote < 0 ? ResultFromWriteErrno(errno) : OSErr{dskFulErr};
      done += wrote;
    }
    fromOffset += static_cast<uint64_t>(got);
    toOffset += static_cast<uint64_t>(got);
    count -= static_cast<uint64_t>(got);
  }
  return noErr;
}

// Copies `count` bytes between two descriptors at the given offsets; eofErr
// when the source ends first.
OSErr CopyRange(int from, uint64_t fromOffset, int to, uint64_t toOffset, uint64_t count) {
  // Copies of the offsets go to copy_file_range, which advances them; the loop keeps its own
  // counters. Each call asks for at most 1 GiB (1 << 30).
  while (count > 0) {
    auto in = static_cast<off_t>(fromOffset);
    auto out = static_cast<off_t>(toOffset);
    const size_t want = static_cast<size_t>(std::min<uint64_t>(count, 1u << 30));
    const ssize_t copied = ::copy_file_range(from, &in, to, &out, want, 0);
    if (copied < 0 && errno == EINTR) continue;
    if (copied < 0) {
      // The buffered copy resumes from the current offsets with the remaining count, so bytes
      // already copied by the kernel stay.
      if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) {
        return CopyThroughBuffer(from, fromOffset, to, toOffset, count);
      }
      return ResultFromWriteErrno(errno);
    }
    // Zero bytes copied means the source ended before count was reached.
    if (copied == 0) return eofErr;
    fromOffset += static_cast<uint64_t>(copied);
    toOffset += static_cast<uint64_t>(copied);
    count -= static_cast<uint64_t>(copied);
  }
  return noErr;
}

}  // namespace

OSErr CopyDataFork(const std::string &source, const std::string &destination,
                   const Companion *newCompanion) {
  const FileDescriptor from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (from.get() < 0) return ResultFromErrno(errno);
  struct stat sourceStatus {};
  if (::fstat(from.get(), &sourceStatus) != 0) return ResultFromErrno(errno);
  if (S_ISDIR(sourceStatus.st_mode)) return notAFileErr;
  struct stat old {};
  const bool replacing = ::stat(destination.c_str(), &old) == 0;
  if (replacing && S_ISDIR(old.st_mode)) return notAFileErr;
  if (replacing && IsLocked(old)) return fLckdErr;
  FileDescriptor kept(replacing ? ::open(destination.c_str(), O_RDONLY | O_CLOEXEC) : -1);
  if (replacing && kept.get() < 0) return ResultFromErrno(errno);

  TemporaryFile copy(FolderOfPath(destination));
  if (copy.fd() < 0) return ResultFromErrno(errno);
  // The length is taken once from fstat. A source that shrinks afterwards makes CopyRange return
  // eofErr, and the temporary file is removed.
  const auto length = static_cast<uint64_t>(sourceStatus.st_size);
  if (const OSErr error = CopyRange(from.get(), 0, copy.fd(), 0, length); error != noErr) {
    return error;
  }
  if (replacing) {
    const auto oldLength = static_cast<uint64_t>(old.st_size);
    // For example, an old destination of 10 bytes and a 4-byte source: old bytes 4 to 9 go to the
    // same offsets, so the result is 10 bytes and the source supplies the first 4.
    if (oldLength > length) {
      if (const OSErr error = CopyRange(kept.get(), length, copy.fd(), length, oldLength - length);
          error != noErr) {
        return error;
      }
    }
    // Carries over every permission bit of the old file, including the set-ID and sticky bits.
    if (::fchmod(copy.fd(), old.st_mode & 07777) != 0) return ResultFromErrno(errno);
    if (::rename(copy.path().c_str(), destination.c_str()) != 0) return ResultFromErrno(errno);
    copy.Keep();
    return noErr;
  }
  // umask can only be read by setting it, so it is set to 0 and restored at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // A umask of 022, for example, gives 0644.
  if (::fchmod(copy.fd(), 0666 & ~mask) != 0) return ResultFromErrno(errno);
  // RENAME_NOREPLACE keeps a destination that appeared meanwhile; its EEXIST becomes dupFNErr, and
  // the temporary file is removed.
  if (::renameat2(AT_FDCWD, copy.path().c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) != 0) {
    return ResultFromErrno(errno);
  }
  copy.Keep();
  // When the companion cannot be stored, the new file is unlinked so no item stays without the
  // companion it was meant to get.
  if (newCompanion != nullptr) {
    if (const OSErr error = StoreCompanion(destination, *newCompanion); error != noErr) {
      ::unlink(destination.c_str());
      return error;
    }
  }
  return noErr;
}

// The lock check uses the destination's path, and the append offset comes from fstat of the opened
// descriptor.
OSErr AppendDataFork(const std::string &source, const std::string &destination) {
  const FileDescriptor from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (from.get() < 0) return ResultFromErrno(errno);
  struct stat status {};
  if (::stat(destination.c_str(), &status) != 0) return ResultFromErrno(errno);
  if (IsLocked(status)) return fLckdErr;
  const FileDescriptor to(::open(destination.c_str(), O_RDWR | O_CLOEXEC));
  if (to.get() < 0) return ResultFromErrno(errno);
  struct stat sourceStatus {}, destinationStatus {};
  if (::fstat(from.get(), &sourceStatus) != 0 || ::fstat(to.get(), &destinationStatus) != 0) {
    return ResultFromErrno(errno);
  }
  const auto oldLength = static_cast<uint64_t>(destinationStatus.st_size);
  const OSErr result = CopyRange(from.get(), 0, to.get(), oldLength,
                                 static_cast<uint64_t>(sourceStatus.st_size));
  // The truncation's own result is ignored, and the copy's error is returned.
  if (result != noErr) ::ftruncate(to.get(), static_cast<off_t>(oldLength));
  return result;
}

}  // namespace vigil::files
