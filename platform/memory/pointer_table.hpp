// A map from addresses to values in one flat array (open addressing, linear
// probing, deletion by shifting back), so that finding, adding and removing a
// handle costs no allocation and usually one cache line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vigil::platform::memory {

template <typename Key, typename Value>
class PointerTable {
  static_assert(sizeof(Key) == sizeof(std::uintptr_t), "keys are addresses");

 public:
  // The value stored for key; null when there is none. Null keys are never stored.
  Value *Find(Key key) {
    if (key == nullptr || slots_.empty()) return nullptr;
    for (std::size_t i = Home(key);; i = Next(i)) {
      if (slots_[i].key == key) return &slots_[i].value;
      if (slots_[i].key == nullptr) return nullptr;
    }
  }

  // Stores a value for a key not in the table.
  void Add(Key key, Value value) {
    if ((count_ + 1) * 4 > slots_.size() * 3) Grow();
    std::size_t i = Home(key);
    while (slots_[i].key != nullptr) i = Next(i);
    slots_[i] = {key, value};
    ++count_;
  }

  void Remove(Key key) {
    if (key == nullptr || slots_.empty()) return;
    std::size_t hole = Home(key);
    while (slots_[hole].key != key) {
      if (slots_[hole].key == nullptr) return;
      hole = Next(hole);
    }
    // Moves back every later entry of the run that may sit in the hole, so that
    // no search stops early at an empty slot in front of its entry.
    for (std::size_t i = Next(hole); slots_[i].key != nullptr; i = Next(i)) {
      const std::size_t home = Home(slots_[i].key);
      const bool homeInGap = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
      if (!homeInGap) {
        slots_[hole] = slots_[i];
        hole = i;
      }
    }
    slots_[hole] = {};
    --count_;
  }

  template <typename Visit>
  void ForEach(Visit visit) {
    for (Slot &slot : slots_) {
      if (slot.key != nullptr) visit(slot.key, slot.value);
    }
  }

 private:
  struct Slot {
    Key key = nullptr;
    Value value{};
  };

  std::size_t Home(Key key) const {
    // Blocks are at least 16-byte aligned: the low bits carry nothing.
    const auto bits = reinterpret_cast<std::uintptr_t>(key) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(bits >> shift_);
  }
  std::size_t Next(std::size_t i) const { return (i + 1) & (slots_.size() - 1); }

  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    shift_ = 64;
    for (std::size_t size = slots_.size(); size > 1; size >>= 1) --shift_;
    count_ = 0;
    for (const Slot &slot : old) {
      if (slot.key != nullptr) Add(slot.key, slot.value);
    }
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
  int shift_ = 64;
};

}  // namespace vigil::platform::memory
