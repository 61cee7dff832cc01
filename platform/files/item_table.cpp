#include "platform/files/item_table.hpp"

#include <deque>
#include <mutex>
#include <vector>

namespace vigil::files {
namespace {

// The slots of items by their key: open addressing with linear probing, so that
// looking an item up touches one place in memory in the common case (walks look
// up every item of a tree).
class SlotIndex {
 public:
  std::optional<UInt32> Find(const ItemKey &key) const {
    if (entries_.empty()) return std::nullopt;
    for (size_t at = Home(key);; at = (at + 1) & (entries_.size() - 1)) {
      const Entry &entry = entries_[at];
      if (!entry.used) return std::nullopt;
      if (entry.key == key) return entry.slot;
    }
  }

  void Insert(const ItemKey &key, UInt32 slot) {
    if ((count_ + 1) * 2 > entries_.size()) Grow();
    Place(key, slot);
    ++count_;
  }

 private:
  struct Entry {
    ItemKey key{};
    UInt32 slot = 0;
    bool used = false;
  };

  size_t Home(const ItemKey &key) const {
    const uint64_t mixed = (static_cast<uint64_t>(key.inode) ^ static_cast<uint64_t>(key.device) << 40) *
                           0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(mixed >> 32) & (entries_.size() - 1);
  }

  void Place(const ItemKey &key, UInt32 slot) {
    size_t at = Home(key);
    while (entries_[at].used) at = (at + 1) & (entries_.size() - 1);
    entries_[at] = {key, slot, true};
  }

  // Starts small: a watch remembers a few items, while a walk of a large tree
  // doubles it a few more times, which costs the same amortised.
  void Grow() {
    std::vector<Entry> old(entries_.empty() ? 16 : entries_.size() * 2);
    old.swap(entries_);
    for (const Entry &entry : old) {
      if (entry.used) Place(entry.key, entry.slot);
    }
  }

  std::vector<Entry> entries_;
  size_t count_ = 0;
};

class ItemTable {
 public:
  static ItemTable &Instance() {
    static ItemTable table;
    return table;
  }

  std::optional<UInt32> Remember(ItemKey key, const std::string &path) {
    std::lock_guard lock(mutex_);
    if (const auto found = slots_.Find(key)) {
      ItemRecord &record = records_[*found];
      if (record.path != path) record.path = path;
      return *found;
    }
    // Slots must stay representable as positive directory IDs.
    if (records_.size() >= static_cast<size_t>(INT32_MAX - kFirstFolderID)) return std::nullopt;
    const auto slot = static_cast<UInt32>(records_.size());
    records_.push_back({key, path});
    slots_.Insert(key, slot);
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
  SlotIndex slots_;
};

}  // namespace

std::optional<UInt32> RememberItem(ItemKey key, const std::string &path) {
  return ItemTable::Instance().Remember(key, path);
}

std::optional<ItemRecord> ItemInSlot(UInt32 slot) { return ItemTable::Instance().InSlot(slot); }

}  // namespace vigil::files
