// What the stand-in Memory Manager knows about every block it handed out, kept
// in one place under one lock, so that a handle or pointer that was never ours
// (or was already disposed of) is refused instead of being dereferenced.
#pragma once

#include <mutex>
#include <span>
#include <unordered_map>

#include "platform/core/base_types.h"
#include "platform/core/flat_table.hpp"
#include "platform/core/result_codes.h"
#include "platform/memory/handle_records.hpp"
#include "platform/memory/memory_lock.hpp"
#include "platform/memory/zones.h"

// A zone is a name and its accounting; blocks themselves come from the C heap.
struct Zone {
  Size used = 0;
  Size limit = -1;  // below 0: no limit of its own
};

namespace vigil::platform::memory {

// MemError's module-level value, as the platform kept it: the last call's result.
inline OSErr gMemError = noErr;
inline OSErr SetMemError(OSErr error) {
  gMemError = error;
  return error;
}
inline OSErr LastMemError() { return gMemError; }

struct PointerRecord {
  Size size = 0;
  Zone *zone = nullptr;
};

class MemoryState {
 public:
  // The one instance; callers hold Lock() while they use it.
  static MemoryState &Get() {
    static MemoryState state;
    return state;
  }
  std::unique_lock<MemoryLock> Lock() { return std::unique_lock(lock_); }

  Zone application;
  Zone temporary;
  Zone *current = &application;

  bool IsZone(const Zone *zone) const { return zone == &application || zone == &temporary; }
  // Bytes the zone can still give: up to its limit, or what the machine has free.
  Size Available(const Zone &zone) const;
  // Accounts for bytes about to be allocated; false when the zone cannot give them.
  bool Reserve(Zone &zone, Size bytes);
  void Release(Zone &zone, Size bytes) { zone.used -= bytes; }

  // Null for a handle that this Memory Manager does not know; sets MemError.
  HandleRecord *FindHandle(Handle h) {
    if (h == nullptr) {
      SetMemError(nilHandleErr);
      return nullptr;
    }
    HandleRecord *record = records_.Find(h);
    SetMemError(record != nullptr ? noErr : memWZErr);
    return record;
  }
  Handle NewHandleIn(Zone &zone, Size byteCount, bool clear, UInt8 stateBits = 0,
                     void *owner = nullptr);
  // Resizes a live handle's block (moving it if unlocked); sets MemError.
  OSErr Resize(HandleRecord &record, Size newSize);
  void Dispose(HandleRecord &record);
  // Frees a handle's block; the handle stays valid, empty, with a null master.
  void Purge(HandleRecord &record);
  // Purges (or counts the bytes of) every unlocked purgeable handle of a zone.
  void PurgeZone(Zone &zone);
  Size PurgeableBytes(const Zone &zone);
  // The handle record whose block starts at `block`; null for any other address.
  HandleRecord *FindBlock(Ptr block);

  std::unordered_map<Ptr, PointerRecord> pointers;

 private:
  // Keeps the block index up to date, once there is one.
  void BlockAdded(HandleRecord &record) {
    if (blocksIndexed_) handleBlocks_.Insert(record.master, &record);
  }
  void BlockRemoved(Ptr block) {
    if (blocksIndexed_) handleBlocks_.Remove(block);
  }

  MemoryLock lock_;
  HandleRecords records_;
  // Handles by the address of their block, for the few callers that go from a
  // block back to its handle: built at the first such call, kept from then on,
  // so that programs that never make one pay nothing for it.
  FlatTable<Ptr, HandleRecord *> handleBlocks_;
  bool blocksIndexed_ = false;
};

// The resource manager's calls, each one locked step. A handle is held by an
// owner while it is marked as a resource: the mark cleared (HSetState) or the
// handle disposed of by whoever has it, no owner holds it any more.

// A new handle of the current zone holding a copy of `bytes`, marked as a
// resource held by `owner`; null with MemError set when the zone cannot give it.
Handle NewHandleHolding(std::span<const uint8_t> bytes, void *owner);

// The owner holding a handle; null for an ordinary handle or one this Memory
// Manager does not know.
void *HandleOwner(Handle h);

// Hands a handle that `holder` holds (null: an ordinary handle) to `owner`,
// marking it as a resource, or, for a null owner, as an ordinary handle again;
// false, leaving it be, for any other handle.
bool PassHandle(Handle h, const void *holder, void *owner);

// Disposes of a handle that `owner` holds; false, leaving it be, for any other.
bool DisposeOwnedHandle(Handle h, const void *owner);

// The owner holding a handle (null for any other handle), the handle disposed
// of when `disposable(owner)` says so. `disposable` runs under the Memory
// Manager's lock, so it may read only the owner, never call a routine here.
template <typename Disposable>
void *DisposeHandleOfOwner(Handle h, Disposable disposable) {
  auto &state = MemoryState::Get();
  auto lock = state.Lock();
  HandleRecord *record = state.FindHandle(h);
  void *owner = record != nullptr ? record->owner : nullptr;
  if (owner != nullptr && disposable(owner)) state.Dispose(*record);
  return owner;
}

}  // namespace vigil::platform::memory
