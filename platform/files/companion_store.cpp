#include "platform/files/companion_store.hpp"

#include "platform/core/lexical_path.hpp"
#include "platform/core/result_codes.h"
#include "platform/files/errno_result.hpp"
#include "platform/files/file_descriptor.hpp"
#include "platform/files/folder_entries.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace vigil::files {
namespace {

// A resource fork holds at most 16 MiB of data and a 64 KiB map; anything much
// larger is not a companion this layer wrote or can use.
constexpr off_t kMaxCompanionSize = off_t{20} << 20;

// The bytes of a file, or the errno that stopped the read. Opened without
// blocking, so that a FIFO in a companion's place reads as empty; nothing is
// read past the largest size a companion can have.
int ReadWholeFile(const std::string &path, std::vector<uint8_t> *bytes) {
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (fd.get() < 0) return errno;
  constexpr size_t kChunk = 16384;  // more than the platform's usual 4096-byte file
  uint8_t chunk[kChunk];
  bytes->clear();
  while (true) {
    if (bytes->size() >= static_cast<size_t>(kMaxCompanionSize)) return EFBIG;
    const ssize_t got = ::read(fd.get(), chunk, kChunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    bytes->insert(bytes->end(), chunk, chunk + got);
    // A short read of a regular file is its end: no second call to learn it.
    if (static_cast<size_t>(got) < kChunk) break;
  }
  return 0;
}


// Replaces the file at `path` with the bytes, through a temporary file in the
// same folder that is synced and renamed over it.
OSErr ReplaceFileAtomically(const std::string &path, std::span<const uint8_t> bytes) {
  // The temporary name starts with "._" so that no listing shows it as an item.
  std::string temporary = JoinPath(FolderOfPath(path), "._vigil-XXXXXX");
  const FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.get() < 0) return ResultFromErrno(errno);
  struct stat old {};
  const mode_t mode = ::lstat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  int error = 0;
  if (::fchmod(fd.get(), mode) != 0 || !WriteAll(fd.get(), bytes.data(), bytes.size()) || ::fdatasync(fd.get()) != 0 ||
      ::rename(temporary.c_str(), path.c_str()) != 0) {
    error = errno != 0 ? errno : EIO;
    ::unlink(temporary.c_str());
  }
  return error == 0 ? OSErr{noErr} : ResultFromErrno(error);
}

// An item whose name leaves no room for "._" has no companion to remove.
OSErr RemoveIfPresent(const std::string &path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT || errno == ENAMETOOLONG) return noErr;
  return ResultFromErrno(errno);
}

bool Exists(const std::string &path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

// Removes the companions left in a folder whose items are gone; false when the
// folder holds anything else.
bool RemoveOrphanCompanions(const std::string &folder) {
  std::vector<std::string> orphans;
  bool onlyOrphans = true;
  detail::FolderReader reader(folder);
  FolderEntry entry{};
  while (reader.Next(entry)) {
    if (entry.name == "." || entry.name == "..") continue;
    const std::string name(entry.name);
    if (IsCompanionName(name) && !Exists(JoinPath(folder, name.substr(2)))) {
      orphans.push_back(JoinPath(folder, name));
    } else {
      onlyOrphans = false;
    }
  }
  if (reader.error() != noErr || !onlyOrphans) return false;
  for (const std::string &orphan : orphans) ::unlink(orphan.c_str());
  return true;
}

}  // namespace

std::string CompanionPath(std::string_view itemPath) {
  const std::string name = LastPathComponent(itemPath);
  if (name.empty() || name == "/") return {};
  return JoinPath(FolderOfPath(itemPath), "._" + name);
}

CompanionFile ReadCompanion(const std::string &itemPath) {
  const std::string path = CompanionPath(itemPath);
  if (path.empty()) return {};
  std::vector<uint8_t> bytes;
  if (const int error = ReadWholeFile(path, &bytes); error != 0) {
    return {error == ENOENT || error == ENAMETOOLONG ? CompanionFile::kNone
                                                     : CompanionFile::kDamaged,
            {}};
  }
  auto companion = DecodeCompanion(bytes);
  if (!companion) return {CompanionFile::kDamaged, {}};
  return {CompanionFile::kPresent, std::move(*companion)};
}

OSErr StoreCompanion(const std::string &itemPath, const Companion &companion) {
  const std::string path = CompanionPath(itemPath);
  if (path.empty()) return companion.NeedsFile() ? OSErr{paramErr} : OSErr{noErr};
  if (!companion.NeedsFile()) return RemoveIfPresent(path);
  return ReplaceFileAtomically(path, EncodeCompanion(companion));
}

OSErr UpdateCompanion(const std::string &itemPath,
                      const std::function<void(Companion &)> &change) {
  CompanionFile file = ReadCompanion(itemPath);
  if (file.state == CompanionFile::kDamaged) return ioErr;
  Companion changed = file.companion;
  change(changed);
  if (changed == file.companion && file.state == CompanionFile::kPresent) return noErr;
  if (file.state == CompanionFile::kNone && !changed.NeedsFile()) return noErr;
  return StoreCompanion(itemPath, changed);
}

OSErr RenameWithCompanion(const std::string &from, const std::string &to, bool replace) {
  const unsigned flags = replace ? 0 : RENAME_NOREPLACE;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) != 0) {
    return ResultFromErrno(errno);
  }
  const std::string fromCompanion = CompanionPath(from);
  const std::string toCompanion = CompanionPath(to);
  if (fromCompanion.empty() || toCompanion.empty()) return noErr;
  if (!Exists(fromCompanion)) {
    // A companion at the new name (of a replaced item, or one left behind) is
    // not this item's.
    return RemoveIfPresent(toCompanion);
  }
  if (::rename(fromCompanion.c_str(), toCompanion.c_str()) != 0) {
    const int error = errno;
    ::renameat2(AT_FDCWD, to.c_str(), AT_FDCWD, from.c_str(), RENAME_NOREPLACE);
    return ResultFromErrno(error);
  }
  return noErr;
}

OSErr DeleteWithCompanion(const std::string &path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return ResultFromErrno(errno);
  if (S_ISDIR(status.st_mode)) {
    // A folder that still holds items cannot go: the platform answers busy.
    const auto notEmpty = [] { return errno == ENOTEMPTY || errno == EEXIST; };
    if (::rmdir(path.c_str()) != 0) {
      if (!notEmpty()) return ResultFromErrno(errno);
      if (!RemoveOrphanCompanions(path)) return fBsyErr;
      if (::rmdir(path.c_str()) != 0) return notEmpty() ? OSErr{fBsyErr} : ResultFromErrno(errno);
    }
  } else if (::unlink(path.c_str()) != 0) {
    return ResultFromErrno(errno);
  }
  const std::string companion = CompanionPath(path);
  return companion.empty() ? OSErr{noErr} : RemoveIfPresent(companion);
}

OSErr CopyCompanion(const std::string &from, const std::string &to) {
  const std::string source = CompanionPath(from);
  const std::string target = CompanionPath(to);
  if (source.empty() || target.empty()) return noErr;
  std::vector<uint8_t> bytes;
  if (const int error = ReadWholeFile(source, &bytes); error != 0) {
    return error == ENOENT ? RemoveIfPresent(target) : ResultFromErrno(error);
  }
  return ReplaceFileAtomically(target, bytes);
}

}  // namespace vigil::files
