/*
 * Finds the trash that serves a volume and the volume that holds a path, following the
 * freedesktop.org layout. The home trash is used when it is on the volume; otherwise a per-user
 * folder in a sticky shared .Trash; otherwise .Trash-UID at the mount point. TrashTopFolder and
 * TrashOfFilesFolder go the other way: from a trash to the folder its recorded paths are relative
 * to, and from a files/ folder to its trash.
 */
#include "platform/files/trash_locations.hpp"

#include "platform/core/lexical_path.hpp"
#include "platform/core/result_codes.h"
#include "platform/files/item_locator.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace vigil::files {
namespace {

std::string Environment(const char *name) {
  const char *value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string HomeTrash() {
  std::string dataHome = Environment("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored; with no HOME either, there is no home trash.
  if (dataHome.empty() || dataHome.front() != '/') {
    const std::string home = Environment("HOME");
    if (home.empty()) return {};
    dataHome = home + "/.local/share";
  }
  return dataHome + "/Trash";
}

std::string Resolved(const std::string &path) {
  std::string resolved;
  // Falls back to the path unchanged when it cannot be resolved, for example a trash not made yet.
  return ResolvedPath(path, &resolved) == noErr ? resolved : path;
}

}  // namespace

std::optional<Volume> VolumeHolding(std::string path) {
  struct stat status {};
  // Walks up to the nearest existing folder, so a path not yet created still finds its volume; it
  // gives up at "/" or an empty path.
  while (::stat(path.c_str(), &status) != 0) {
    if (path == "/" || path.empty()) return std::nullopt;
    path = FolderOfPath(path);
  }
  std::string canonical;
  if (ResolvedPath(path, &canonical) != noErr) return std::nullopt;
  return VolumeForPath(canonical, status.st_dev);
}

std::string TrashOf(const Volume &volume) {
  const std::string home = HomeTrash();
  if (!home.empty()) {
    const auto homeVolume = VolumeHolding(home);
    if (homeVolume && homeVolume->refNum == volume.refNum) return home;
  }
  const std::string uid = std::to_string(::getuid());
  const std::string shared = JoinPath(volume.mountPoint, ".Trash");
  struct stat status {};
  // The shared .Trash counts only as a real folder (not a link) with the sticky bit set, and the
  // user's folder inside it must already exist.
  if (::lstat(shared.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
      (status.st_mode & S_ISVTX) != 0) {
    const std::string own = JoinPath(shared, uid);
    if (::lstat(own.c_str(), &status) == 0) return own;
  }
  return JoinPath(volume.mountPoint, ".Trash-" + uid);
}

std::string TrashTopFolder(const std::string &trash) {
  const std::string home = HomeTrash();
  // Returns empty for the home trash, whose recorded paths stay absolute.
  if (!home.empty() && Resolved(home) == Resolved(trash)) return {};
  const auto volume = VolumeHolding(trash);
  return volume ? volume->mountPoint : std::string{};
}

std::optional<std::string> TrashOfFilesFolder(const std::string &folder) {
  if (LastPathComponent(folder) != "files") return std::nullopt;
  const auto volume = VolumeHolding(folder);
  if (!volume) return std::nullopt;
  const std::string trash = TrashOf(*volume);
  // The folder given is compared with the resolved form of the trash's files/, so it must itself
  // be in resolved form to match.
  if (Resolved(JoinPath(trash, "files")) != folder) return std::nullopt;
  return trash;
}

}  // namespace vigil::files
