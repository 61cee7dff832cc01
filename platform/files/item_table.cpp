#include "platform/files/item_table.hpp"

#include "platform/core/flat_table.hpp"

#include <deque>
#include <mutex>

namespace vigil::files {
namespace {

// Spreads an item's key over 64 bits: inode numbers vary in their low bits,
// device numbers above them.
struct ItemKeyHash {
  uint64_t operator()(const ItemKey &key) const {
    return static_cast<uint64_t>(key.inode) ^ static_cast<uint64_t>(key.device) << 40;
  }
};

// A slot's record: a whole path, or a name within the folder of another slot.
// Items listed by the thousand in a folder keep only their names, which mostly
// fit inside the string itself.
struct StoredItem {
  static constexpr UInt32 kWholePath = UINT32_MAX;

  ItemKey key;
  UInt32 folderSlot = kWholePath;
  std::string pathOrName;
};

// Folders hold items, not the other way round; a chain longer than this can
// only come from a slot's folder being taken over by an item stored by name.
constexpr int kMaxFolderChain = 64;

class ItemTable {
 public:
  static ItemTable &Instance() {
    static ItemTable table;
    return table;
  }

  std::optional<UInt32> Remember(ItemKey key, UInt32 folderSlot, std::string_view pathOrName) {
    std::lock_guard lock(mutex_);
    if (const UInt32 *found = slots_.Find(key)) {
      StoredItem &record = records_[*found];
      if (record.folderSlot != folderSlot || record.pathOrName != pathOrName) {
        record.folderSlot = folderSlot;
        record.pathOrName.assign(pathOrName);
      }
      return *found;
    }
    // Slots must stay representable as positive directory IDs.
    if (records_.size() >= static_cast<size_t>(INT32_MAX - kFirstFolderID)) return std::nullopt;
    const auto slot = static_cast<UInt32>(records_.size());
    records_.push_back({key, folderSlot, std::string(pathOrName)});
    slots_.Insert(key, slot);
    return slot;
  }

  std::optional<ItemRecord> InSlot(UInt32 slot) {
    std::lock_guard lock(mutex_);
    if (slot >= records_.size()) return std::nullopt;
    ItemRecord found{records_[slot].key, {}};
    if (!ComposePath(slot, &found.path)) return std::nullopt;
    return found;
  }

 private:
  // The whole path of a slot: its folders' path, then the names below it.
  bool ComposePath(UInt32 slot, std::string *path) const {
    const StoredItem *chain[kMaxFolderChain];
    int length = 0;
    for (const StoredItem *record = &records_[slot];; record = &records_[record->folderSlot]) {
      if (length == kMaxFolderChain) return false;
      chain[length++] = record;
      if (record->folderSlot == StoredItem::kWholePath) break;
      if (record->folderSlot >= records_.size()) return false;
    }
    *path = chain[--length]->pathOrName;
    while (length > 0) {
      if (path->empty() || path->back() != '/') path->push_back('/');
      path->append(chain[--length]->pathOrName);
    }
    return true;
  }

  std::mutex mutex_;
  std::deque<StoredItem> records_;
  // Walks look up every item of a tree: one probe of a flat table each.
  FlatTable<ItemKey, UInt32, ItemKeyHash> slots_;
};

}  // namespace

std::optional<UInt32> RememberItem(ItemKey key, const std::string &path) {
  return ItemTable::Instance().Remember(key, StoredItem::kWholePath, path);
}

std::optional<UInt32> RememberItemInFolder(ItemKey key, UInt32 folderSlot, std::string_view name) {
  return ItemTable::Instance().Remember(key, folderSlot, name);
}

std::optional<ItemRecord> ItemInSlot(UInt32 slot) { return ItemTable::Instance().InSlot(slot); }

}  // namespace vigil::files
