/*
 * Builds, recognises and clears away the hidden temporary files that saves write beside the file
 * they replace. RemoveStaleSaveTemporaries reads a folder and passes each name through
 * IsSaveTemporaryName. It then checks each candidate in IsStale, through a descriptor opened
 * relative to the folder, and unlinks it relative to that same folder descriptor.
 */
#include "platform/desktop/save_temporaries.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <memory>

namespace vigil {
namespace {

// Shared by the name builder and the checker, so temporaries made under any other marker are not
// recognised.
constexpr std::string_view kMarker = "~vigil-save-";

struct FolderClose {
  void operator()(DIR* folder) const { ::closedir(folder); }
};

// A left-over temporary, looked at through a descriptor so that what is checked
// is what is removed: ours, old, and not locked by a save in progress.
bool IsStale(int folderFd, const char* name, std::chrono::seconds maxAge) {
  // O_NOFOLLOW makes a symbolic link fail to open, so it is left alone; O_NONBLOCK keeps the open
  // of a FIFO from waiting.
  const int fd = ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  // The lock is tried last, only once the other checks pass; with maxAge of one hour, a file
  // written 3601 seconds ago counts and one written 3600 seconds ago does not.
  const bool stale = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                     status.st_uid == ::geteuid() &&
                     std::time(nullptr) - status.st_mtime > maxAge.count() &&
                     ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);  // releases the lock
  return stale;
}

}  // namespace

std::string SaveTemporaryName(std::string_view fileName, std::string_view randomPart) {
  std::string name = ".";
  name += fileName.substr(0, 200);
  name += kMarker;
  name += randomPart;
  return name;
}

bool IsSaveTemporaryName(std::string_view name) {
  // The shortest accepted name has an empty file part: 1 + 12 + 8 = 21 bytes.
  if (name.size() < 1 + kMarker.size() + kSaveTemporaryRandomLength || name.front() != '.') {
    return false;
  }
  const std::string_view random = name.substr(name.size() - kSaveTemporaryRandomLength);
  const std::string_view marker =
      name.substr(name.size() - kSaveTemporaryRandomLength - kMarker.size(), kMarker.size());
  return marker == kMarker && std::all_of(random.begin(), random.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
         });
}

void RemoveStaleSaveTemporaries(const std::filesystem::path& folder, std::chrono::seconds maxAge) {
  std::unique_ptr<DIR, FolderClose> entries(::opendir(folder.c_str()));
  if (!entries) return;
  const int folderFd = ::dirfd(entries.get());
  while (const dirent* entry = ::readdir(entries.get())) {
    if (IsSaveTemporaryName(entry->d_name) && IsStale(folderFd, entry->d_name, maxAge)) {
      ::unlinkat(folderFd, entry->d_name, 0);
    }
  }
}

}  // namespace vigil
