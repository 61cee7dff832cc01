#include "platform/files/folder_listing.hpp"

#include "platform/core/result_codes.h"
#include "platform/files/errno_result.hpp"
#include "platform/files/folder_entries.hpp"
#include "platform/files/item_locator.hpp"
#include "platform/files/item_names.hpp"
#include "platform/files/item_status.hpp"
#include "platform/files/item_table.hpp"
#include "platform/files/shared_status_reads.hpp"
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

// One listed entry while the folder is read and sorted: the name lies in the
// scratch's name buffer. The first eight bytes of the name, as one big-endian
// number (zeros after a short name, which sorts first as it should), settle
// most comparisons without a byte compare.
struct ScratchEntry {
  uint64_t prefix;
  size_t nameOffset;
  uint32_t nameLength;
  ino_t inode;
  unsigned char type;
};

// What a listing needs while it reads one folder, kept per thread: walks list
// thousands of folders one after another, each without an allocation per entry.
struct ListingScratch {
  std::vector<ScratchEntry> entries;
  std::string names;
  std::vector<std::pair<size_t, uint32_t>> companionOwners;  // offset, length in names

  void Clear() {
    entries.clear();
    names.clear();
    companionOwners.clear();
  }

  std::string_view NameAt(size_t offset, uint32_t length) const {
    return std::string_view(names).substr(offset, length);
  }
  std::string_view NameOf(const ScratchEntry &entry) const {
    return NameAt(entry.nameOffset, entry.nameLength);
  }

  size_t Keep(std::string_view name) {
    const size_t offset = names.size();
    names.append(name);
    return offset;
  }

  void AddEntry(const FolderEntry &entry) {
    uint64_t prefix = 0;
    for (size_t i = 0; i < 8; ++i) {
      prefix = prefix << 8 | (i < entry.name.size() ? static_cast<unsigned char>(entry.name[i]) : 0u);
    }
    const size_t offset = Keep(entry.name);
    entries.push_back(
        {prefix, offset, static_cast<uint32_t>(entry.name.size()), entry.inode, entry.type});
  }

  void AddCompanionOwner(std::string_view owner) {
    const size_t offset = Keep(owner);
    companionOwners.emplace_back(offset, static_cast<uint32_t>(owner.size()));
  }

  void SortEntries() {
    std::sort(entries.begin(), entries.end(), [this](const ScratchEntry &a, const ScratchEntry &b) {
      return a.prefix != b.prefix ? a.prefix < b.prefix : NameOf(a) < NameOf(b);
    });
  }

  // Marks the items that have a companion among the entries read.
  void MarkCompanions(std::vector<ListedItem> *items) const {
    if (companionOwners.empty()) return;
    std::unordered_set<std::string_view> owners;
    for (const auto &[offset, length] : companionOwners) owners.insert(NameAt(offset, length));
    for (ListedItem &item : *items) item.hasCompanion = owners.contains(item.name);
  }

  // A very large folder's buffers are not held on to after its listing.
  void Trim() {
    constexpr size_t kKeptEntries = 16384;
    if (entries.capacity() > kKeptEntries) {
      entries = {};
      names = {};
      companionOwners = {};
    }
  }
};

ListingScratch &TheListingScratch() {
  thread_local ListingScratch scratch;
  return scratch;
}

// Local file systems whose directory entries carry the item's own inode number
// (unlike, say, overlay file systems, where the two may differ).
bool ListsInodes(std::string_view fsType) {
  static constexpr std::string_view kTypes[] = {"ext2", "ext3", "ext4", "xfs", "btrfs", "tmpfs", "f2fs"};
  return std::find(std::begin(kTypes), std::end(kTypes), fsType) != std::end(kTypes);
}

// Folders and entries of unknown kind, where only those need their status.
bool NeedsStatus(const ListedItem &item) { return item.type == DT_DIR || item.type == DT_UNKNOWN; }

// The path of an item listed in a folder, written over the given string (whose
// room is reused).
void ListedItemPath(const ListedFolder &folder, std::string_view name, std::string *path) {
  path->assign(folder.path);
  if (path->empty() || path->back() != '/') path->push_back('/');
  path->append(name);
}

}  // namespace

OSErr ListFolder(const std::string &folderPath, ListedStatus status,
                 std::vector<ListedItem> *items) {
  const int fd = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    items->clear();
    return error == ELOOP ? OSErr(dirNFErr) : ResultFromErrno(error);
  }
  detail::FolderReader reader(fd);
  ListingScratch &scratch = TheListingScratch();
  scratch.Clear();
  FolderEntry entry{};
  while (reader.Next(entry)) {
    if (IsCompanionName(entry.name)) {
      scratch.AddCompanionOwner(entry.name.substr(2));
    } else if (IsFolderEntryName(entry.name)) {
      scratch.AddEntry(entry);
    }
  }
  if (reader.error() != noErr) {
    items->clear();
    return reader.error();
  }
  scratch.SortEntries();
  // The caller's vector may come back from an earlier folder: its items and
  // their names are reused as they stand.
  items->resize(scratch.entries.size());
  for (size_t i = 0; i < scratch.entries.size(); ++i) {
    const ScratchEntry &sorted = scratch.entries[i];
    ListedItem &item = (*items)[i];
    item.name.assign(scratch.NameOf(sorted));
    item.inode = sorted.inode;
    item.type = sorted.type;
    item.hasCompanion = false;
    item.hasStatus = false;
    item.created = {};
  }
  scratch.MarkCompanions(items);
  scratch.Trim();
  // An item removed since the listing is simply no longer there.
  if (status == ListedStatus::kEvery) {
    ReadListedStatuses(reader.fd(), *items);
    std::erase_if(*items, [](const ListedItem &item) { return !item.hasStatus; });
    return noErr;
  }
  std::erase_if(*items, [&](ListedItem &item) {
    if (!NeedsStatus(item)) return false;
    ReadListedStatus(reader.fd(), item);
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
  ListedItemPath(folder, item.name, path);
  const bool isFolder = S_ISDIR(item.status.st_mode);
  if (item.status.st_dev != folder.device) {
    if (const OSErr error = SpecFromCanonicalPath(*path, fileSpec); error != noErr) return error;
    return isFolder ? FolderIDFromPath(*path, item.status, folderID) : OSErr(noErr);
  }
  fileSpec->vRefNum = folder.vRefNum;
  fileSpec->parID = folder.dirID;
  StorePlatformName(item.name, item.status.st_ino, fileSpec->name, sizeof fileSpec->name);
  if (!isFolder) return noErr;
  const auto slot = RememberItem({item.status.st_dev, item.status.st_ino}, *path);
  if (!slot) return memFullErr;
  *folderID = FolderIDOfSlot(*slot);
  return noErr;
}

}  // namespace vigil::files
