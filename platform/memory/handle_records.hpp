// Where the records behind handles live. A handle is the address of its
// record's master pointer, so records never move: they are kept in blocks that
// are never freed, and a disposed record is reused before a block grows. A
// handle is recognised by its address alone (which block, which record, still
// in use), with no table to keep up as handles come and go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/base_types.h"

struct Zone;

namespace vigil::platform::memory {

// A cache line each: a record is read whole in one, and finding a record from
// an address is a shift rather than a division.
struct alignas(64) HandleRecord {
  Ptr master = nullptr;  // first field: a handle is this field's address
  Size size = 0;         // bytes the caller sees
  Size capacity = 0;     // bytes the block holds; growth up to it stays in place
  UInt8 state = 0;       // kHandleState... bits
  Zone *zone = nullptr;  // null while the record is not in use
  // What holds the handle as a resource (the resource manager's record), kept
  // here so that finding a resource's handle costs no lookup of its own; null
  // for an ordinary handle, and cleared with the resource bit.
  void *owner = nullptr;
};

class HandleRecords {
 public:
  // A record to be filled in (its zone set) before it counts as in use.
  HandleRecord &Make();
  // Takes a record out of use; its handle is recognised no more.
  void Free(HandleRecord &record);
  // The record in use whose master pointer `h` points to; null for any other
  // address.
  HandleRecord *Find(Handle h) {
    const auto address = reinterpret_cast<uintptr_t>(h);
    // The newest block is the largest and holds most handles: it is tried first.
    const Block *block = newest_;
    if (block == nullptr) return nullptr;
    if (address - block->Start() >= block->count * sizeof(HandleRecord)) {
      block = OlderBlockOf(address);
      if (block == nullptr) return nullptr;
    }
    const uintptr_t offset = address - block->Start();
    if (offset % sizeof(HandleRecord) != 0 || offset >= block->count * sizeof(HandleRecord)) {
      return nullptr;
    }
    HandleRecord &record = block->records[offset / sizeof(HandleRecord)];
    return record.zone != nullptr ? &record : nullptr;
  }

  template <typename Visit>
  void ForEach(Visit visit) {
    for (const Block &block : blocks_) {
      for (size_t i = 0; i < block.count; ++i) {
        if (block.records[i].zone != nullptr) visit(block.records[i]);
      }
    }
  }

 private:
  struct Block {
    std::unique_ptr<HandleRecord[]> records;
    size_t count = 0;
    uintptr_t Start() const { return reinterpret_cast<uintptr_t>(records.get()); }
  };

  // The block that starts last at or before an address; null when none does.
  const Block *OlderBlockOf(uintptr_t address) const;

  // In order of address, so that finding a handle's block is a binary search;
  // blocks grow in size, so that there are few of them.
  std::vector<Block> blocks_;
  Block *newest_ = nullptr;
  size_t used_ = 0;  // records of the newest block handed out so far
  std::vector<HandleRecord *> free_;
};

}  // namespace vigil::platform::memory
