// A map in one flat array (open addressing, linear probing, removal by shifting
// back), so that finding, adding and removing an entry costs no allocation and
// usually one cache line. For the hot lookups of handles, items and resources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace vigil {

template <typename Key, typename Value, typename Hash = std::hash<Key>>
class FlatTable {
 public:
  // The value stored for key; null when there is none.
  Value *Find(const Key &key) {
    if (slots_.empty()) return nullptr;
    for (std::size_t i = Home(key);; i = Next(i)) {
      if (!slots_[i].used) return nullptr;
      if (slots_[i].key == key) return &slots_[i].value;
    }
  }

  // Stores a value for a key not yet in the table; a key already there keeps
  // its value. Answers the value stored. One walk along the probe run finds
  // the key or the empty slot it goes in.
  Value &Add(const Key &key, Value value) {
    Reserve(count_ + 1);
    std::size_t i = Home(key);
    for (; slots_[i].used; i = Next(i)) {
      if (slots_[i].key == key) return slots_[i].value;
    }
    return Fill(i, key, std::move(value));
  }

  // Stores a value for a key the caller knows is not in the table, without
  // comparing keys on the way.
  Value &Insert(const Key &key, Value value) {
    Reserve(count_ + 1);
    std::size_t i = Home(key);
    while (slots_[i].used) i = Next(i);
    return Fill(i, key, std::move(value));
  }

  void Remove(const Key &key) {
    if (slots_.empty()) return;
    std::size_t hole = Home(key);
    while (!(slots_[hole].used && slots_[hole].key == key)) {
      if (!slots_[hole].used) return;
      hole = Next(hole);
    }
    // Moves back every later entry of the run that may sit in the hole, so that
    // no search stops early at an empty slot in front of its entry.
    for (std::size_t i = Next(hole); slots_[i].used; i = Next(i)) {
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
      if (slot.used) Insert(slot.key, std::move(slot.value));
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
      if (slot.used) visit(slot.key, slot.value);
    }
  }

 private:
  struct Slot {
    Key key{};
    Value value{};
    bool used = false;
  };

  Value &Fill(std::size_t i, const Key &key, Value value) {
    slots_[i] = {key, std::move(value), true};
    ++count_;
    return slots_[i].value;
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
