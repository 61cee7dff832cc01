/*
 * Answers FindFolder for the two folder types it knows: the trash's files/ folder on the volume
 * asked about, and the temporary folder. FolderAnswer creates or checks the folder, then turns its
 * path into the volume reference and directory ID callers expect, by way of a ref, a canonical
 * path and a spec.
 */
#include "platform/files/standard_folders.h"

#include "platform/core/lexical_path.hpp"
#include "platform/files/errno_result.hpp"
#include "platform/files/item_locator.hpp"
#include "platform/files/trash_locations.hpp"
#include "platform/files/volume_table.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vigil::files {
namespace {

std::string Environment(const char *name) {
  const char *value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Without create, a missing path gives fnfErr; in both modes a path that exists but is not a
// folder gives dirNFErr.
OSErr FolderAnswer(const std::string &path, bool create, SInt16 *foundVRefNum, SInt32 *foundDirID) {
  if (create) {
    std::error_code error;
    // Succeeds without error when the folder is already there.
    std::filesystem::create_directories(path, error);
    if (error) return ResultFromErrno(error.value());
  } else if (struct stat existing {}; ::stat(path.c_str(), &existing) != 0) {
    return fnfErr;  // a standard folder not made yet
  }
  FSRef ref{};
  struct stat status {};
  if (const OSErr error = RefFromPath(path, &ref, &status); error != noErr) return error;
  if (!S_ISDIR(status.st_mode)) return dirNFErr;
  std::string canonical;
  if (const OSErr error = PathFromRef(&ref, &canonical); error != noErr) return error;
  FSSpec fileSpec{};
  if (const OSErr error = SpecFromCanonicalPath(canonical, &fileSpec); error != noErr) return error;
  SInt32 dirID = 0;
  if (const OSErr error = FolderIDFromPath(canonical, status, &dirID); error != noErr) return error;
  *foundVRefNum = fileSpec.vRefNum;
  *foundDirID = dirID;
  return noErr;
}

}  // namespace
}  // namespace vigil::files

using namespace vigil::files;

extern "C" OSErr FindFolder(SInt16 vRefNum, OSType folderType, Boolean createFolder,
                            SInt16 *foundVRefNum, SInt32 *foundDirID) {
  if (foundVRefNum == nullptr || foundDirID == nullptr) return paramErr;
  // kOnSystemDisk is asked for as reference -1.
  std::optional<Volume> volume =
      vRefNum == kOnSystemDisk ? VolumeForRefNum(-1) : VolumeForRefNum(vRefNum);
  if (!volume) return nsvErr;
  switch (folderType) {
    case kTrashFolderType:
      // The platform sees the trash's files/ folder; info/ is the trash's own.
      if (createFolder) {
        // When creating, info/ is made first and its answer is overwritten by the files/ answer; a
        // failure there is returned before files/ is touched.
        const std::string trash = TrashOf(*volume);
        if (const OSErr error = FolderAnswer(trash + "/info", true, foundVRefNum, foundDirID);
            error != noErr) {
          return error;
        }
      }
      return FolderAnswer(TrashOf(*volume) + "/files", createFolder, foundVRefNum, foundDirID);
    case kTemporaryFolderType: {
      // An unset or empty TMPDIR falls back to /tmp.
      const std::string base = vigil::files::Environment("TMPDIR");
      return FolderAnswer(base.empty() ? "/tmp" : base, createFolder, foundVRefNum, foundDirID);
    }
    default:
      // Every other folder type gives fnfErr, whatever createFolder says.
      return fnfErr;
  }
}
