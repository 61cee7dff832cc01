/*
 * Keeps the Memory Manager's accounting and handle lifecycle. Each zone counts the bytes its
 * blocks hold against an optional limit. Reserve books bytes before any malloc, and Release gives
 * them back on every failure path, so a zone's used count tracks live handle sizes. A handle is
 * the address of its record's master field. The block-to-handle index stays empty until the first
 * FindBlock; after that, BlockAdded and BlockRemoved keep it in step with every master pointer
 * change. All of this is meant to run with MemoryState's lock held.
 */
#include "platform/memory/memory_state.hpp"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/core/result_codes.h"
#include "platform/memory/handles.h"

namespace vigil::platform::memory {
namespace {

// Free physical pages times the page size, read again on each call; 0 when either sysconf query
// fails.
Size MachineFreeBytes() {
  long pages = sysconf(_SC_AVPHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  return pages > 0 && pageSize > 0 ? Size{pages} * pageSize : 0;
}

// No single block may exceed the machine's memory: the C heap would refuse it
// (or, under a sanitizer, stop the process) rather than answer null.
Size MachineTotalBytes() {
  // Computed once, at the first call; 1 << 32 bytes stands in when sysconf cannot answer.
  static const Size total = [] {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? Size{pages} * pageSize : Size{1} << 32;
  }();
  return total;
}

}  // namespace

Size MemoryState::Available(const Zone &zone) const {
  // A limited zone gives what is left under its limit, clamped at 0 when used has reached or
  // passed it. For example, limit 100 and used 30 give 70.
  if (zone.limit >= 0) return zone.limit > zone.used ? zone.limit - zone.used : 0;
  return MachineFreeBytes();
}

bool MemoryState::Reserve(Zone &zone, Size bytes) {
  if (bytes < 0) return false;
  // The test is written as a subtraction so that used + bytes cannot overflow. Limit 100, used 90
  // and 20 bytes fail because 20 > 10. An unlimited zone is checked against the machine's total
  // memory, not its free memory, so the C heap decides in between.
  if (zone.limit >= 0 ? bytes > zone.limit - zone.used : bytes > MachineTotalBytes()) return false;
  zone.used += bytes;
  return true;
}

HandleRecord *MemoryState::FindBlock(Ptr block) {
  // On the first call every record with a live block is indexed; purged records with a null master
  // are skipped.
  if (!blocksIndexed_) {
    records_.ForEach([this](HandleRecord &record) {
      if (record.master != nullptr) handleBlocks_.Insert(record.master, &record);
    });
    blocksIndexed_ = true;
  }
  HandleRecord **found = handleBlocks_.Find(block);
  return found == nullptr ? nullptr : *found;
}

Handle MemoryState::NewHandleIn(Zone &zone, Size byteCount, bool clear, UInt8 stateBits,
                                void *owner) {
  if (byteCount < 0) {
    SetMemError(memSCErr);
    return nullptr;
  }
  if (!Reserve(zone, byteCount)) {
    SetMemError(memFullErr);
    return nullptr;
  }
  // Even an empty handle gets a block, so that its master pointer is not null.
  Size capacity = byteCount > 0 ? byteCount : 1;
  // A zero-byte handle gets a 1-byte block, but the zone is charged byteCount, which is 0.
  void *block = clear ? std::calloc(1, capacity) : std::malloc(capacity);
  if (block == nullptr) {
    // Undoes the reservation so a failed allocation leaves the zone's count as it was.
    Release(zone, byteCount);
    SetMemError(memFullErr);
    return nullptr;
  }
  HandleRecord &record = records_.Make();
  record = HandleRecord{static_cast<Ptr>(block), byteCount, capacity, stateBits, &zone, owner};
  // Indexes the new block only if the index has already been built.
  BlockAdded(record);
  SetMemError(noErr);
  return &record.master;
}

// Growth is reserved before anything moves and undone on each failure; shrinking is released only
// at the end. Size 100 with capacity 150 grown to 140 reserves 40 and copies nothing.
OSErr MemoryState::Resize(HandleRecord &record, Size newSize) {
  if (newSize < 0) return SetMemError(memSCErr);
  if (record.master == nullptr) return SetMemError(nilHandleErr);
  Size growth = newSize - record.size;
  if (growth > 0 && !Reserve(*record.zone, growth)) return SetMemError(memFullErr);
  if (newSize > record.capacity) {
    // A locked block must not move, so growing past its capacity fails instead.
    if (record.state & kHandleStateLocked) {
      Release(*record.zone, growth);
      return SetMemError(memFullErr);
    }
    // Growing moves the block, as a compacting heap would; half again as much room
    // keeps repeated appends from copying the block every time.
    Size capacity = newSize + newSize / 2;
    void *block = std::malloc(capacity);
    // When the roomier block cannot be had, one of exactly newSize bytes is tried. For example,
    // newSize 200 first asks for 300, then for 200.
    if (block == nullptr) block = std::malloc(capacity = newSize);
    if (block == nullptr) {
      Release(*record.zone, growth);
      return SetMemError(memFullErr);
    }
    // Only the old size is copied; the grown tail is left uninitialised.
    std::memcpy(block, record.master, record.size);
    // The index entry is dropped before the old block is freed and re-added under the new address.
    BlockRemoved(record.master);
    std::free(record.master);
    record.master = static_cast<Ptr>(block);
    record.capacity = capacity;
    BlockAdded(record);
  }
  // Capacity stays as it was after a shrink, so growing back within it later neither moves nor
  // copies.
  if (growth < 0) Release(*record.zone, -growth);
  record.size = newSize;
  return SetMemError(noErr);
}

void MemoryState::Purge(HandleRecord &record) {
  // Purging an already purged handle does nothing, so PurgeZone can pass over such records.
  if (record.master == nullptr) return;
  BlockRemoved(record.master);
  std::free(record.master);
  // The zone is credited with the handle's size, the amount that was charged, not with its
  // capacity.
  Release(*record.zone, record.size);
  record.master = nullptr;
  record.size = 0;
  record.capacity = 0;
}

Size MemoryState::PurgeableBytes(const Zone &zone) {
  Size total = 0;
  records_.ForEach([&](const HandleRecord &record) {
    // Only live blocks count, and only when purgeable is set and locked is not.
    if (record.zone == &zone && record.master != nullptr &&
        (record.state & (kHandleStatePurgeable | kHandleStateLocked)) == kHandleStatePurgeable)
      total += record.size;
  });
  return total;
}

void MemoryState::PurgeZone(Zone &zone) {
  records_.ForEach([&](HandleRecord &record) {
    if (record.zone == &zone &&
        (record.state & (kHandleStatePurgeable | kHandleStateLocked)) == kHandleStatePurgeable)
      Purge(record);
  });
}

// The record goes back to records_ only after its block is freed and its bytes released.
void MemoryState::Dispose(HandleRecord &record) {
  Purge(record);
  records_.Free(record);
}

}  // namespace vigil::platform::memory
