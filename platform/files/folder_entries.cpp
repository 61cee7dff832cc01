/*
 * Reads raw directory records through getdents64 into one 256 KiB buffer and hands them out one at
 * a time; ForEachFolderEntry filters the names and CountFolderEntries counts what remains. Each
 * thread keeps one spare buffer, so a reader created after another is destroyed reuses its memory.
 */
#include "platform/files/folder_entries.hpp"

#include "platform/files/errno_result.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vigil::files {
namespace detail {
namespace {

// One read brings in a few thousand entries; the buffer is the same whatever the
// folder's size.
constexpr size_t kBufferSize = 256 * 1024;

// Mirrors the kernel's record layout; d_reclen includes padding, so adding it to the offset lands
// on the next record.
struct KernelDirent64 {
  uint64_t d_ino;
  int64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[];
};

struct FreeBuffer {
  void operator()(char *buffer) const { std::free(buffer); }
};

// The buffer of the last reader on a thread waits for the next one: walks read
// thousands of folders one after another.
thread_local std::unique_ptr<char, FreeBuffer> spareBuffer;

char *TakeBuffer() {
  if (spareBuffer) return spareBuffer.release();
  return static_cast<char *>(std::malloc(kBufferSize));
}

// With two readers alive on a thread, the first returned becomes the spare and the second is
// freed.
void ReturnBuffer(char *buffer) {
  if (!spareBuffer) {
    spareBuffer.reset(buffer);
  } else {
    std::free(buffer);
  }
}

}  // namespace

FolderReader::FolderReader(const std::string &folderPath) : buffer_(TakeBuffer()) {
  if (buffer_ == nullptr) {
    error_ = ResultFromErrno(ENOMEM);
    return;
  }
  fd_ = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) error_ = ResultFromErrno(errno);
}

FolderReader::FolderReader(int folderFd) : fd_(folderFd), buffer_(TakeBuffer()) {
  if (buffer_ == nullptr) error_ = ResultFromErrno(ENOMEM);
  // Checked last, so a bad descriptor reports EBADF even when the buffer also failed.
  if (fd_ < 0) error_ = ResultFromErrno(EBADF);
}

FolderReader::~FolderReader() {
  if (fd_ >= 0) close(fd_);
  if (buffer_ != nullptr) ReturnBuffer(buffer_);
}

bool FolderReader::Next(FolderEntry &entry) {
  if (fd_ < 0 || buffer_ == nullptr) return false;
  // Refills only when the batch is used up; a read of 0 marks the end.
  if (offset_ >= filled_) {
    const long read = syscall(SYS_getdents64, fd_, buffer_, kBufferSize);
    if (read < 0) {
      error_ = ResultFromErrno(errno);
      return false;
    }
    if (read == 0) return false;
    filled_ = static_cast<size_t>(read);
    offset_ = 0;
  }
  const auto *record = reinterpret_cast<const KernelDirent64 *>(buffer_ + offset_);
  offset_ += record->d_reclen;
  // The name views the NUL-terminated name in the buffer and stays valid only until a later Next
  // refills it or the reader is destroyed.
  entry.name = std::string_view(record->d_name);
  entry.inode = static_cast<ino_t>(record->d_ino);
  entry.type = record->d_type;
  return true;
}

}  // namespace detail

OSErr CountFolderEntries(const std::string &folderPath, UInt32 *count) {
  UInt32 entries = 0;
  const OSErr error = ForEachFolderEntry(folderPath, [&entries](const FolderEntry &) {
    ++entries;
    return true;
  });
  // count is left untouched when the folder cannot be read.
  if (error == 0) *count = entries;
  return error;
}

}  // namespace vigil::files
