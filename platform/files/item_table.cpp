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

class ItemTable {
 public:
  static ItemTable &Instance() {
    static ItemTable table;
    return table;
  }

  std::optional<UInt32> Remember(ItemKey key, const std::string &path) {
    std::lock_guard lock(mutex_);
    if (const UInt32 *found = slots_.Find(key)) {
      ItemRecord &record = records_[*found];
      if (record.path != path) record.path = path;
      return *found;
    }
    // Slots must stay representable as positive directory IDs.
    if (records_.size() >= static_cast<size_t>(INT32_MAX - kFirstFolderID)) return std::nullopt;
    const auto slot = static_cast<UInt32>(records_.size());
    records_.push_back({key, path});
    slots_.Add(key, slot);
    return slot;
  }

  std::optional<ItemRecord> InSlot(UInt32 slot) {
    std::lock_guard lock(mutex_);
    if (slot >= records_.size()) return std::nullopt;
    return records_[slot];
  }

 private:
  std::mutex mutex_;
  std::deque<ItemRecord> records_;
  // Walks look up every item of a tree: one probe of a flat table each.
  FlatTable<ItemKey, UInt32, ItemKeyHash> slots_;
};

}  // namespace

std::optional<UInt32> RememberItem(ItemKey key, const std::string &path) {
  return ItemTable::Instance().Remember(key, path);
}

std::optional<ItemRecord> ItemInSlot(UInt32 slot) { return ItemTable::Instance().InSlot(slot); }

}  // namespace vigil::files
