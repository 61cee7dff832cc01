// A map in one flat array (open addressing, linear probing, removal by shifting
// back), so that finding, adding and removing an entry costs no allocation and
// usually one cache line. For the hot lookups of handles, items and resources.
// Pointer values must not be null: a null pointer marks an empty slot, so that
// such slots need no flag of their own and more of them share a cache line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

namespace vigil {

template <typename Key, typename Value, typename Hash = std::hash<Key>>
class FlatTable {
 public:
  // The value stored for key; null when there is none.
  Value *Find(const Key &key) {
    if (slots_.empty()) return nullptr;
    for (std::size_t i = Home(key);; i = Next(i)) {
      if (!Used(slots_[i])) return nullptr;
      if (slots_[i].key == key) return &slots_[i].value;
    }
  }

  // Stores a value for a key not yet in the table; a key already there keeps
  // its value. Answers the value stored. One walk along the probe run finds
  // the key or the empty slot it goes in.
  Value &Add(const Key &key, Value value) {
    Reserve(count_ + 1);
    std::size_t i = Home(key);
    for (; Used(slots_[i]); i = Next(i)) {
      if (slots_[i].key == key) return slots_[i].value;
    }
    return Fill(i, key, std::move(value));
  }

  // Stores a value for a key the caller knows is not in the table, without
  // comparing keys on the way.
  Value &Insert(const Key &key, Value value) {
    Reserve(count_ + 1);
    std::size_t i = Home(key);
    while (Used(slots_[i])) i = Next(i);
    return Fill(i, key, std::move(value));
  }

  void Remove(const Key &key) {
    if (slots_.empty()) return;
    std::size_t hole = Home(key);
    while (!(Used(slots_[hole]) && slots_[hole].key == key)) {
      if (!Used(slots_[hole])) return;
      hole = Next(hole);
    }
    // Moves back every later entry of the run that may sit in the hole, so that
    // no search stops early at an empty slot in front of its entry.
    for (std::size_t i = Next(hole); Used(slots_[i]); i = Next(i)) {
      const std::size_t home = Home(slots_[i].key);
      const bool homeInGap = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
      if (!homeInGap) {
        slots_[hole] = std::move(slots_[i]);
        hole = i;
      }
    }
    slots_[hole] = {};
    --count_;
  }

  // Room for `count` entries, at most half the slots, so that probe runs stay short.
  void Reserve(std::size_t count) {
    if (count * 2 <= slots_.size()) return;
    std::size_t size = slots_.empty() ? 16 : slots_.size();
    while (count * 2 > size) size *= 2;
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(size, Slot{});
    shift_ = 64;
    for (std::size_t s = size; s > 1; s >>= 1) --shift_;
    count_ = 0;
    for (Slot &slot : old) {
      if (Used(slot)) Insert(slot.key, std::move(slot.value));
    }
  }

  bool Empty() const { return count_ == 0; }

  void Clear() {
    slots_.clear();
    count_ = 0;
  }

  template <typename Visit>
  void ForEach(Visit visit) {
    for (Slot &slot : slots_) {
      if (Used(slot)) visit(slot.key, slot.value);
    }
  }

 private:
  static constexpr bool kPointerValues = std::is_pointer_v<Value>;
  struct FlaggedSlot {
    Key key{};
    Value value{};
    bool used = false;
  };
  struct PointerSlot {
    Key key{};
    Value value{};
  };
  using Slot = std::conditional_t<kPointerValues, PointerSlot, FlaggedSlot>;

  static bool Used(const Slot &slot) {
    if constexpr (kPointerValues) {
      return slot.value != nullptr;
    } else {
      return slot.used;
    }
  }

  Value &Fill(std::size_t i, const Key &key, Value value) {
    Slot &slot = slots_[i];
    slot.key = key;
    slot.value = std::move(value);
    if constexpr (!kPointerValues) slot.used = true;
    ++count_;
    return slot.value;
  }

  // Fibonacci hashing: the high bits of the product, so that keys whose hash
  // varies only in its high or low bits (addresses, packed numbers) spread.
  std::size_t Home(const Key &key) const {
    const auto bits = static_cast<std::uint64_t>(Hash{}(key)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(bits >> shift_);
  }
  std::size_t Next(std::size_t i) const { return (i + 1) & (slots_.size() - 1); }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
  int shift_ = 64;
};

}  // namespace vigil
