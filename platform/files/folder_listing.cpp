#include "platform/files/folder_listing.hpp"

#include "platform/core/result_codes.h"
#include "platform/files/errno_result.hpp"
#include "platform/files/folder_entries.hpp"
#include "platform/files/item_locator.hpp"
#include "platform/files/item_names.hpp"
#include "platform/files/item_status.hpp"
#include "platform/files/item_table.hpp"
#include "platform/core/lexical_path.hpp"
#include "platform/files/volume_table.hpp"

#include <dirent.h>
#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string_view>
#include <unordered_set>

namespace vigil::files {
namespace {

// Marks the items that have a companion among the entries read.
void MarkCompanions(const std::vector<std::string> &companionOwners, std::vector<ListedItem> *items) {
  if (companionOwners.empty()) return;
  const std::unordered_set<std::string_view> owners(companionOwners.begin(), companionOwners.end());
  for (ListedItem &item : *items) item.hasCompanion = owners.contains(item.name);
}

// Local file systems whose directory entries carry the item's own inode number
// (unlike, say, overlay file systems, where the two may differ).
bool ListsInodes(std::string_view fsType) {
  static constexpr std::string_view kTypes[] = {"ext2", "ext3", "ext4", "xfs", "btrfs", "tmpfs", "f2fs"};
  return std::find(std::begin(kTypes), std::end(kTypes), fsType) != std::end(kTypes);
}

bool NeedsStatus(const ListedItem &item, ListedStatus status) {
  return status == ListedStatus::kEvery || item.type == DT_DIR || item.type == DT_UNKNOWN;
}

}  // namespace

OSErr ListFolder(const std::string &folderPath, ListedStatus status,
                 std::vector<ListedItem> *items) {
  items->clear();
  const int fd = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ELOOP ? OSErr(dirNFErr) : ResultFromErrno(errno);
  detail::FolderReader reader(fd);
  // Sorted while the records are small; the status comes after. The first eight
  // bytes of each name, as one big-endian number (zeros after a short name, which
  // sorts first as it should), settle most comparisons without a byte compare.
  struct Entry {
    uint64_t prefix;
    std::string name;
    ino_t inode;
    unsigned char type;
  };
  const auto prefixOf = [](std::string_view name) {
    uint64_t prefix = 0;
    for (size_t i = 0; i < 8; ++i) {
      prefix = prefix << 8 | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
    }
    return prefix;
  };
  std::vector<Entry> entries;
  std::vector<std::string> companionOwners;
  FolderEntry entry{};
  while (reader.Next(entry)) {
    if (IsCompanionName(entry.name)) {
      companionOwners.emplace_back(entry.name.substr(2));
    } else if (IsFolderEntryName(entry.name)) {
      entries.push_back({prefixOf(entry.name), std::string(entry.name), entry.inode, entry.type});
    }
  }
  if (reader.error() != noErr) return reader.error();
  std::sort(entries.begin(), entries.end(),
            [](const Entry &a, const Entry &b) {
              return a.prefix != b.prefix ? a.prefix < b.prefix : a.name < b.name;
            });
  items->resize(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    ListedItem &item = (*items)[i];
    item.name = std::move(entries[i].name);
    item.inode = entries[i].inode;
    item.type = entries[i].type;
  }
  MarkCompanions(companionOwners, items);
  // An item removed since the listing is simply no longer there.
  std::erase_if(*items, [&](ListedItem &item) {
    if (!NeedsStatus(item, status)) return false;
    item.hasStatus =
        ItemStatusAt(reader.fd(), item.name.c_str(), &item.status, &item.created) == noErr;
    return !item.hasStatus;
  });
  return noErr;
}

OSErr DescribeListedFolder(const std::string &canonical, ListedFolder *folder) {
  struct stat status {};
  if (const OSErr error = ItemStatus(canonical, &status); error != noErr) return error;
  if (!S_ISDIR(status.st_mode)) return dirNFErr;
  FSSpec fileSpec{};
  if (const OSErr error = SpecFromCanonicalPath(canonical, &fileSpec); error != noErr) return error;
  folder->path = canonical;
  folder->vRefNum = fileSpec.vRefNum;
  folder->device = status.st_dev;
  const auto volume = VolumeForPath(canonical, status.st_dev);
  folder->listsInodes = volume && ListsInodes(volume->fsType);
  return FolderIDFromPath(canonical, status, &folder->dirID);
}

void AssumeListedStatus(const ListedFolder &folder, ListedItem *item) {
  item->status = {};
  item->status.st_dev = folder.device;
  item->status.st_ino = item->inode;
  item->status.st_mode = DTTOIF(item->type);
  item->hasStatus = true;
}

OSErr DescribeListedItem(const ListedFolder &folder, const ListedItem &item, std::string *path,
                         FSSpec *fileSpec, SInt32 *folderID) {
  *path = JoinPath(folder.path, item.name);
  const bool isFolder = S_ISDIR(item.status.st_mode);
  if (item.status.st_dev != folder.device) {
    if (const OSErr error = SpecFromCanonicalPath(*path, fileSpec); error != noErr) return error;
    return isFolder ? FolderIDFromPath(*path, item.status, folderID) : OSErr(noErr);
  }
  fileSpec->vRefNum = folder.vRefNum;
  fileSpec->parID = folder.dirID;
  StorePascalName(PlatformNameFromPosix(item.name, item.status.st_ino), fileSpec->name,
                  sizeof fileSpec->name);
  if (!isFolder) return noErr;
  const auto slot = RememberItem({item.status.st_dev, item.status.st_ino}, *path);
  if (!slot) return memFullErr;
  *folderID = kFirstFolderID + static_cast<SInt32>(*slot);
  return noErr;
}

}  // namespace vigil::files
