/*
 * Moves an item into a freedesktop.org-style trash. For each candidate name it writes an info file
 * recording the original path and deletion time, then renames the item and its companion into
 * files/, and removes the info file if the rename fails. Creating the info file exclusively is
 * what claims a name, so only one caller can create the info file for a given name.
 */
#include "platform/files/trash_entries.hpp"

#include "platform/core/lexical_path.hpp"
#include "platform/core/result_codes.h"
#include "platform/files/companion_store.hpp"
#include "platform/files/errno_result.hpp"
#include "platform/files/file_descriptor.hpp"
#include "platform/files/file_uris.hpp"
#include "platform/files/trash_locations.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string_view>

namespace vigil::files {
namespace {

// The original place as the info file gives it: percent-encoded like a URL's
// path, relative to the volume's top for a volume trash.
std::string RecordedPath(const std::string &itemPath, const std::string &trash) {
  std::string path = itemPath;
  const std::string top = TrashTopFolder(trash);
  if (!top.empty()) {
    // For a volume trash the mount point is stripped: /media/d/docs/a with top /media/d becomes
    // docs/a. A home trash has an empty top and keeps the absolute path.
    const std::string prefix = top == "/" ? "/" : top + "/";
    if (path.starts_with(prefix)) path = path.substr(prefix.size());
  }
  constexpr std::string_view kScheme = "file://";
  // The URI helper is given a path with a leading slash, then the scheme is cut off; for a
  // relative path the added slash is dropped again below.
  std::string encoded = FileUriFromPath(path.front() == '/' ? path : "/" + path).substr(kScheme.size());
  return path.front() == '/' ? encoded : encoded.substr(1);
}

std::string DeletionDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[32];
  // Local time with no zone, to the second.
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

// Creates info/NAME.trashinfo exclusively. dupFNErr when it exists.
OSErr WriteInfoFile(const std::string &infoPath, const std::string &itemPath,
                    const std::string &trash) {
  const FileDescriptor fd(
      ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (fd.get() < 0) return ResultFromErrno(errno);
  const std::string text = "[Trash Info]\nPath=" + RecordedPath(itemPath, trash) +
                           "\nDeletionDate=" + DeletionDate() + "\n";
  // The info file is synced before the caller goes on to move the item.
  if (WriteAll(fd.get(), text.data(), text.size()) && ::fsync(fd.get()) == 0) return noErr;
  // errno is kept before unlink can change it, and EIO stands in when errno is 0.
  const int error = errno;
  ::unlink(infoPath.c_str());
  return ResultFromErrno(error != 0 ? error : EIO);
}

bool Exists(const std::string &path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

// The trash name for the n-th try: "NAME", then "NAME.2", "NAME.3"...
std::string TrashName(const std::string &name, int attempt) {
  // Attempt 3 for "notes" gives "notes.3".
  return attempt == 1 ? name : name + "." + std::to_string(attempt);
}

}  // namespace

OSErr MoveIntoTrash(const std::string &itemPath, const std::string &trash, TrashNaming naming,
                    std::string *newPath) {
  const std::string name = LastPathComponent(itemPath);
  const std::string files = JoinPath(trash, "files");
  const std::string info = JoinPath(trash, "info");
  // Only info/ is created here; files/ must already exist for the rename.
  if (::mkdir(info.c_str(), 0700) != 0 && errno != EEXIST) return ResultFromErrno(errno);
  for (int attempt = 1;; ++attempt) {
    const std::string trashName = TrashName(name, attempt);
    const std::string target = JoinPath(files, trashName);
    const std::string infoPath = JoinPath(info, trashName + ".trashinfo");
    // A name already used in files/ counts as dupFNErr without writing any info file.
    OSErr result = Exists(target) ? OSErr{dupFNErr} : WriteInfoFile(infoPath, itemPath, trash);
    if (result == noErr) {
      result = RenameWithCompanion(itemPath, target);
      // A failed rename takes the info file back, so the trash never lists an item that did not
      // arrive.
      if (result != noErr) ::unlink(infoPath.c_str());
    }
    // Only a name clash is retried, and only with numbered naming; names are tried up to
    // NAME.10000, after which dupFNErr is returned.
    if (result == dupFNErr && naming == TrashNaming::kNumbered && attempt < 10000) continue;
    if (result == noErr) *newPath = target;
    return result;
  }
}

}  // namespace vigil::files
