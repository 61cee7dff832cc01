// The process-wide table of items seen through references: each item, named by
// its (device, inode), gets a slot that is never reused, and the table keeps the
// item's last known path. Slots give file references their identity and folders
// their directory IDs.
#pragma once

#include "platform/core/base_types.h"

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace vigil::files {

struct ItemKey {
  dev_t device;
  ino_t inode;
  bool operator==(const ItemKey &) const = default;
};

struct ItemRecord {
  ItemKey key;
  std::string path;
};

// The slot of an item, made on first sight; the item's path becomes the given one.
// Nothing once every slot is taken.
std::optional<UInt32> RememberItem(ItemKey key, const std::string &path);

// The same for an item known by its name in a folder that has a slot of its own:
// the table keeps the folder's slot and the name instead of a whole path, and
// the item's path follows the folder's.
std::optional<UInt32> RememberItemInFolder(ItemKey key, UInt32 folderSlot, std::string_view name);

// What the table knows of a slot.
std::optional<ItemRecord> ItemInSlot(UInt32 slot);

// Directory IDs of folders other than volume roots are slots offset by this.
inline constexpr SInt32 kFirstFolderID = 16;

// The slot behind a folder's directory ID; nothing for a volume's root.
inline std::optional<UInt32> SlotOfFolderID(SInt32 dirID) {
  if (dirID < kFirstFolderID) return std::nullopt;
  return static_cast<UInt32>(dirID - kFirstFolderID);
}

// A folder's directory ID from its slot.
inline SInt32 FolderIDOfSlot(UInt32 slot) { return kFirstFolderID + static_cast<SInt32>(slot); }

}  // namespace vigil::files
