/*
 * Converts between POSIX paths and the platform's references, triples and directory IDs. A
 * reference packs a tag, an item-table slot and the item's device and inode. The table keeps each
 * slot's path, so a path is recovered by slot and then checked against a fresh lstat. Directory
 * IDs come from table slots, except a volume root's fsRtDirID, and volumes are found by mount
 * point or reference number. A shortened name is looked up by the inode its tag carries.
 */
#include "platform/files/item_locator.hpp"

#include "platform/core/result_codes.h"
#include "platform/files/file_manager_types.h"
#include "platform/files/errno_result.hpp"
#include "platform/files/folder_entries.hpp"
#include "platform/files/item_names.hpp"
#include "platform/files/item_table.hpp"
#include "platform/core/lexical_path.hpp"

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <span>

namespace vigil::files {
namespace {

// Layout of the 80 reference bytes: a tag, the item's device and inode, and its
// slot in the item table; the rest is zero, so equal items give equal bytes.
constexpr UInt8 kRefTag[4] = {'V', 'g', 'R', '1'};
// Copied byte for byte into FSRef.hidden; the static_assert keeps it within the reference.
struct RefLayout {
  UInt8 tag[4];
  UInt32 slot;
  uint64_t device;
  uint64_t inode;
};
static_assert(sizeof(RefLayout) <= sizeof(FSRef));

// True only when the path is exactly its volume's mount point, not merely inside it. It fills
// volume only on success, and only when volume is non-null.
bool IsVolumeRoot(const std::string &canonical, dev_t device, Volume *volume) {
  auto found = VolumeForPath(canonical, device);
  if (!found || found->mountPoint != canonical) return false;
  if (volume != nullptr) *volume = *found;
  return true;
}

// The reference of an item given its slot (nothing: the table is full).
OSErr RefFromSlot(std::optional<UInt32> slot, const struct stat &status, FSRef *ref) {
  if (!slot) return memFullErr;
  RefLayout layout{};
  std::memcpy(layout.tag, kRefTag, sizeof kRefTag);
  layout.slot = *slot;
  layout.device = status.st_dev;
  layout.inode = status.st_ino;
  // The whole reference is zeroed before the layout goes in, so two references to one item are
  // byte-identical under memcmp.
  std::memset(ref, 0, sizeof *ref);
  std::memcpy(ref->hidden, &layout, sizeof layout);
  return noErr;
}

}  // namespace

OSErr ResolvedPath(const std::string &path, std::string *resolved) {
  // realpath with a null buffer allocates its result; free releases it when real goes out of
  // scope.
  std::unique_ptr<char, decltype(&free)> real(realpath(path.c_str(), nullptr), &free);
  if (!real) return ResultFromErrno(errno);
  *resolved = real.get();
  return noErr;
}

OSErr CanonicalItemPath(std::string_view absolutePath, std::string *canonical) {
  auto lexical = AbsoluteLexicalPath(absolutePath);
  if (!lexical) return bdNamErr;
  if (*lexical == "/") {
    *canonical = "/";
    return noErr;
  }
  const std::string last = LastPathComponent(*lexical);
  // A trailing '..' cannot stand as a name, so the whole path is resolved instead.
  if (last == "..") return ResolvedPath(*lexical, canonical);
  std::string folder;
  if (const OSErr error = ResolvedPath(FolderOfPath(*lexical), &folder); error != noErr) {
    // The failure is the folder's, so it is reported as dirNFErr rather than fnfErr.
    if (error == fnfErr) return dirNFErr;
    return error;
  }
  *canonical = JoinPath(folder, last);
  return noErr;
}

OSErr RefFromCanonicalPath(const std::string &canonical, const struct stat &status, FSRef *ref) {
  // RememberItem records the device-and-inode key with the path and gives a slot, or nothing when
  // the table is full, which becomes memFullErr.
  return RefFromSlot(RememberItem({status.st_dev, status.st_ino}, canonical), status, ref);
}

OSErr RefFromNameInFolder(SInt32 folderID, std::string_view name, const struct stat &status,
                          FSRef *ref) {
  const auto folderSlot = SlotOfFolderID(folderID);
  if (!folderSlot) return paramErr;
  return RefFromSlot(RememberItemInFolder({status.st_dev, status.st_ino}, *folderSlot, name),
                     status, ref);
}

OSErr RefFromPath(std::string_view path, FSRef *ref, struct stat *status) {
  std::string canonical;
  if (const OSErr error = CanonicalItemPath(path, &canonical); error != noErr) return error;
  struct stat itemStatus {};
  // lstat, not stat, so a symbolic link gets a reference of its own.
  if (lstat(canonical.c_str(), &itemStatus) != 0) return ResultFromErrno(errno);
  if (status != nullptr) *status = itemStatus;
  return RefFromCanonicalPath(canonical, itemStatus, ref);
}

OSErr PathFromRef(const FSRef *ref, std::string *path, struct stat *status) {
  if (ref == nullptr) return paramErr;
  RefLayout layout;
  std::memcpy(&layout, ref->hidden, sizeof layout);
  if (std::memcmp(layout.tag, kRefTag, sizeof kRefTag) != 0) return paramErr;
  const auto record = ItemInSlot(layout.slot);
  // The slot's record must exist and hold this reference's device and inode, or the reference does
  // not name a table item.
  if (!record || record->key.device != layout.device || record->key.inode != layout.inode) {
    return paramErr;
  }
  struct stat itemStatus {};
  if (lstat(record->path.c_str(), &itemStatus) != 0) return ResultFromErrno(errno);
  // The recorded path may now hold another item. A folder renamed away and recreated under the
  // same name has a new inode, so the answer is fnfErr.
  if (ItemKey{itemStatus.st_dev, itemStatus.st_ino} != record->key) return fnfErr;
  *path = record->path;
  if (status != nullptr) *status = itemStatus;
  return noErr;
}

OSErr FolderIDFromPath(const std::string &canonical, const struct stat &status, SInt32 *dirID) {
  if (!S_ISDIR(status.st_mode)) return dirNFErr;
  // A volume root answers fsRtDirID instead of a table slot.
  if (IsVolumeRoot(canonical, status.st_dev, nullptr)) {
    *dirID = fsRtDirID;
    return noErr;
  }
  const auto slot = RememberItem({status.st_dev, status.st_ino}, canonical);
  if (!slot) return memFullErr;
  *dirID = FolderIDOfSlot(*slot);
  return noErr;
}

OSErr SpecFromCanonicalPath(const std::string &canonical, FSSpec *fileSpec) {
  struct stat itemStatus {};
  const bool exists = lstat(canonical.c_str(), &itemStatus) == 0;
  // A missing item still gets a triple from its folder; any other lstat failure stops here.
  if (!exists && errno != ENOENT) return ResultFromErrno(errno);

  Volume volume;
  // A volume root is named by its volume's refNum, parent fsRtParID and the volume's name.
  if (exists && IsVolumeRoot(canonical, itemStatus.st_dev, &volume)) {
    fileSpec->vRefNum = volume.refNum;
    fileSpec->parID = fsRtParID;
    StorePascalName(PlatformNameFromPosix(volume.name, itemStatus.st_ino), fileSpec->name,
                    sizeof fileSpec->name);
    return noErr;
  }

  const std::string folder = FolderOfPath(canonical);
  struct stat folderStatus {};
  if (stat(folder.c_str(), &folderStatus) != 0) return dirNFErr;
  auto folderVolume = VolumeForPath(folder, folderStatus.st_dev);
  if (!folderVolume) return nsvErr;
  SInt32 parentID = 0;
  if (const OSErr error = FolderIDFromPath(folder, folderStatus, &parentID); error != noErr) {
    return error;
  }
  fileSpec->vRefNum = folderVolume->refNum;
  fileSpec->parID = parentID;
  // A missing item has no inode, so 0 goes into any shortened tag.
  StorePascalName(PlatformNameFromPosix(LastPathComponent(canonical), exists ? itemStatus.st_ino : 0),
                  fileSpec->name, sizeof fileSpec->name);
  return exists ? noErr : fnfErr;
}

OSErr FolderPathFromID(SInt16 vRefNum, SInt32 dirID, std::string *path, Volume *volume) {
  // A vRefNum of 0 is looked up as -1, the refNum that '/' gets.
  const auto found = VolumeForRefNum(vRefNum == 0 ? -1 : vRefNum);
  if (!found) return nsvErr;
  if (volume != nullptr) *volume = *found;
  if (dirID == 0 || dirID == fsRtDirID) {
    struct stat rootStatus {};
    // The mount point must still be on the volume's device, as in VolumeRootPath.
    if (stat(found->mountPoint.c_str(), &rootStatus) != 0 || rootStatus.st_dev != found->device) {
      return nsvErr;
    }
    *path = found->mountPoint;
    return noErr;
  }
  const auto slot = SlotOfFolderID(dirID);
  if (!slot) return dirNFErr;
  const auto record = ItemInSlot(*slot);
  if (!record || record->key.device != found->device) return dirNFErr;
  struct stat folderStatus {};
  // The folder must still be a directory at its recorded path with the same inode. A moved folder
  // answers dirNFErr here, and so does any triple inside it.
  if (lstat(record->path.c_str(), &folderStatus) != 0 || !S_ISDIR(folderStatus.st_mode) ||
      ItemKey{folderStatus.st_dev, folderStatus.st_ino} != record->key) {
    return dirNFErr;
  }
  *path = record->path;
  return noErr;
}

OSErr PathInFolder(const std::string &folder, const unsigned char *name, std::string *path,
                   struct stat *status) {
  const auto platformName = PascalBytes(name);
  const std::string posixName = PosixNameFromPlatform(platformName);
  // A name that would step out of the folder, or cut the C path short, is refused.
  if (posixName.find('\0') != std::string::npos || posixName == "." || posixName == "..") {
    return bdNamErr;
  }
  struct stat itemStatus {};
  std::string candidate = JoinPath(folder, posixName);
  // The literal name is tried first, so a real file whose name contains '#' is found without the
  // shortened search.
  if (lstat(candidate.c_str(), &itemStatus) == 0) {
    *path = std::move(candidate);
    if (status != nullptr) *status = itemStatus;
    return noErr;
  }
  // Only absence leads on to the shortened-name search; other errors are returned.
  if (errno != ENOENT) return ResultFromErrno(errno);

  // For a name such as 'notes#1F.txt', the tag gives inode 0x1F, that is 31. Each entry with inode
  // 31 has its shortened name rebuilt and compared whole, so hard links that share the inode are
  // told apart by their head and extension.
  if (const auto inode = ShortenedNameInode(platformName)) {
    std::string found;
    const OSErr error = ForEachFolderEntry(folder, [&](const FolderEntry &entry) {
      if (entry.inode != *inode) return true;
      // Compared as bytes: Mac OS Roman letters above 127 are negative as char.
      const std::string shortened = PlatformNameFromPosix(entry.name, entry.inode);
      if (std::ranges::equal(std::span(reinterpret_cast<const uint8_t *>(shortened.data()),
                                       shortened.size()),
                             platformName)) {
        found = JoinPath(folder, entry.name);
        // Returning false stops the folder walk at the first match.
        return false;
      }
      return true;
    });
    if (error != noErr) return error;
    if (!found.empty() && lstat(found.c_str(), &itemStatus) == 0) {
      *path = std::move(found);
      if (status != nullptr) *status = itemStatus;
      return noErr;
    }
  }
  *path = std::move(candidate);
  // On fnfErr the path is still the literal candidate, so the caller has where the item would be.
  return fnfErr;
}

OSErr VolumeRootPath(const FSSpec &fileSpec, std::string *path, struct stat *status) {
  const auto volume = VolumeForRefNum(fileSpec.vRefNum == 0 ? -1 : fileSpec.vRefNum);
  if (!volume) return nsvErr;
  // A folder in the mount point's place that is not the volume's root (the volume
  // was unmounted, showing the folder underneath) is not the volume.
  struct stat rootStatus {};
  if (stat(volume->mountPoint.c_str(), &rootStatus) != 0 || rootStatus.st_dev != volume->device) {
    return nsvErr;
  }
  // The name is the volume's, as written or in its shortened platform form.
  const auto name = PascalBytes(fileSpec.name);
  const std::string platformName = PlatformNameFromPosix(volume->name, rootStatus.st_ino);
  // An empty name is accepted as naming the volume.
  if (!name.empty() && PosixNameFromPlatform(name) != volume->name &&
      !std::ranges::equal(std::span(reinterpret_cast<const uint8_t *>(platformName.data()),
                                    platformName.size()),
                          name)) {
    return nsvErr;
  }
  *path = volume->mountPoint;
  if (status != nullptr) *status = rootStatus;
  return noErr;
}

OSErr PathFromSpec(const FSSpec *fileSpec, std::string *path, struct stat *status) {
  if (fileSpec == nullptr) return paramErr;
  // parID fsRtParID names a volume's root itself.
  if (fileSpec->parID == fsRtParID) return VolumeRootPath(*fileSpec, path, status);
  std::string folder;
  if (const OSErr error = FolderPathFromID(fileSpec->vRefNum, fileSpec->parID, &folder); error != noErr) {
    return error;
  }
  // An empty name names the folder itself.
  if (fileSpec->name[0] == 0) {
    *path = folder;
    if (status != nullptr && lstat(folder.c_str(), status) != 0) return ResultFromErrno(errno);
    return noErr;
  }
  return PathInFolder(folder, fileSpec->name, path, status);
}

}  // namespace vigil::files
