/*
 * Fills the launcher's item record for a reference: kind flags, type and creator, and extension.
 * It turns the reference back into a path and lstat status through PathFromRef, then reads the
 * Finder info and parent ID from the catalog. The record is built locally, so the caller's record
 * is written only when every step succeeds.
 */
#include "platform/files/item_info.h"

#include "platform/core/lexical_path.hpp"
#include "platform/files/catalog.h"
#include "platform/files/item_locator.hpp"

#include <sys/stat.h>

#include <cstring>
#include <string>

namespace {

constexpr OSType kApplicationType = 0x4150504C;  // 'APPL'

// The extension as the launcher sees it: after the last '.', not counting a
// leading one.
std::string ExtensionOf(const std::string &name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return {};
  return name.substr(dot + 1);
}

}  // namespace

extern "C" OSStatus LSCopyItemInfoForRef(const FSRef *inItemRef, LSRequestedInfo inWhichInfo,
                                         LSItemInfoRecord *outItemInfo) {
  if (inItemRef == nullptr || outItemInfo == nullptr) return paramErr;
  std::string path;
  struct stat status {};
  // The status comes from lstat, so a symbolic link to a folder is not a container here: it takes
  // the file branch and is flagged as a symlink.
  if (const OSErr error = vigil::files::PathFromRef(inItemRef, &path, &status); error != noErr) {
    return error;
  }
  FSCatalogInfo catalog{};
  if (const OSErr error = FSGetCatalogInfo(inItemRef, kFSCatInfoFinderInfo | kFSCatInfoParentDirID,
                                           &catalog, nullptr, nullptr, nullptr);
      error != noErr) {
    return error;
  }
  FInfo finder{};
  std::memcpy(&finder, catalog.finderInfo, sizeof finder);
  const std::string name = vigil::LastPathComponent(path);

  LSItemInfoRecord info{};
  if (S_ISDIR(status.st_mode)) {
    info.flags |= kLSItemInfoIsContainer;
    // A folder whose parent ID is fsRtParID is a volume root.
    if (catalog.parentDirID == fsRtParID) info.flags |= kLSItemInfoIsVolume;
  } else {
    info.flags |= kLSItemInfoIsPlainFile;
    if (S_ISLNK(status.st_mode)) info.flags |= kLSItemInfoIsSymlink | kLSItemInfoIsAliasFile;
    if ((finder.fdFlags & kIsAlias) != 0) info.flags |= kLSItemInfoIsAliasFile;
    if (finder.fdType == kApplicationType ||
        (S_ISREG(status.st_mode) && (status.st_mode & S_IXUSR) != 0)) {
      info.flags |= kLSItemInfoIsApplication;
    }
    // Folders never get a type or creator; they keep the zeroes of the value-initialised record.
    if ((inWhichInfo & kLSRequestTypeCreator) != 0) {
      info.filetype = finder.fdType;
      info.creator = finder.fdCreator;
    }
  }
  if (name.starts_with('.') || (finder.fdFlags & kIsInvisible) != 0) {
    info.flags |= kLSItemInfoIsInvisible;
  }
  if ((inWhichInfo & kLSRequestExtension) != 0) {
    // For example, 'a.tar.gz' gives 'gz', while '.profile' and 'name.' give an empty extension, so
    // no string is made and the field stays null.
    const std::string extension = ExtensionOf(name);
    if (!extension.empty()) {
      info.extension = CFStringCreateWithCString(nullptr, extension.c_str(), kCFStringEncodingUTF8);
    }
  }
  *outItemInfo = info;
  return noErr;
}
