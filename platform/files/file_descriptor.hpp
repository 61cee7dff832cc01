// An open file descriptor, closed when it goes out of scope (-1: none), and
// whole writes to one.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace vigil::files {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor &) = delete;
  FileDescriptor &operator=(const FileDescriptor &) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Writes every byte, going on after interrupted and short writes; false (with
// errno set, or 0 when nothing could be written) when the descriptor refuses.
inline bool WriteAll(int fd, const void *data, size_t size) {
  const auto *bytes = static_cast<const char *>(data);
  while (size > 0) {
    const ssize_t wrote = ::write(fd, bytes, size);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    bytes += wrote;
    size -= static_cast<size_t>(wrote);
  }
  return true;
}

}  // namespace vigil::files
