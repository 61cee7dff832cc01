/*
 * Implements the C handle calls and the owner calls over MemoryState. Each call but MemError takes
 * the state's lock and finds the handle's record, with FindHandle or, for RecoverHandle,
 * FindBlock. It then reads or changes that record, or leaves allocating, resizing and disposing to
 * the state. No record is changed for an unknown handle, and readers answer 0 or null for it. An
 * owner exists only while the resource bit is set.
 */
#include "platform/memory/handles.h"

#include "platform/core/result_codes.h"
#include "platform/memory/memory_state.hpp"

#include <cstring>

using vigil::platform::memory::HandleRecord;
using vigil::platform::memory::MemoryState;
using vigil::platform::memory::SetMemError;

namespace {

// Applies change to the state byte of a known handle. A handle no longer
// marked as a resource is held by no owner.
template <typename Change>
void ChangeState(Handle h, Change change) {
  auto &state = MemoryState::Get();
  auto lock = state.Lock();
  // Clearing the resource bit drops the owner for good: setting the bit again later leaves the
  // handle with none.
  if (HandleRecord *record = state.FindHandle(h)) {
    record->state = change(record->state);
    if ((record->state & kHandleStateResource) == 0) record->owner = nullptr;
  }
}

}  // namespace

Handle vigil::platform::memory::NewHandleHolding(std::span<const uint8_t> bytes, void *owner) {
  auto &state = MemoryState::Get();
  Handle h = nullptr;
  {
    auto lock = state.Lock();
    // The handle is made already marked as a resource and held by owner, so it is never owned
    // while unmarked; no bytes give a handle of size 0.
    h = state.NewHandleIn(*state.current, static_cast<Size>(bytes.size()), false,
                          kHandleStateResource, owner);
  }
  // No one else has the new handle yet: the bytes are copied outside the lock.
  if (h != nullptr && !bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

void *vigil::platform::memory::HandleOwner(Handle h) {
  auto &state = MemoryState::Get();
  auto lock = state.Lock();
  const HandleRecord *record = state.FindHandle(h);
  return record != nullptr ? record->owner : nullptr;
}

bool vigil::platform::memory::PassHandle(Handle h, const void *holder, void *owner) {
  auto &state = MemoryState::Get();
  auto lock = state.Lock();
  HandleRecord *record = state.FindHandle(h);
  // Only the current holder may pass a handle on: holder must match the recorded owner, which is
  // null for an unowned handle. PassHandle(h, nullptr, &x) claims it and sets the resource bit;
  // PassHandle(h, &x, nullptr) gives it up and clears the bit.
  if (record == nullptr || record->owner != holder) return false;
  record->owner = owner;
  record->state = owner != nullptr ? record->state | kHandleStateResource
                                   : record->state & ~kHandleStateResource;
  return true;
}

bool vigil::platform::memory::DisposeOwnedHandle(Handle h, const void *owner) {
  auto &state = MemoryState::Get();
  auto lock = state.Lock();
  HandleRecord *record = state.FindHandle(h);
  // A null owner is refused, else an ordinary handle, whose owner is null, could be disposed of
  // through this call.
  if (record == nullptr || owner == nullptr || record->owner != owner) return false;
  state.Dispose(*record);
  return true;
}

extern "C" {

OSErr MemError(void) { return vigil::platform::memory::LastMemError(); }

Handle NewHandle(Size byteCount) {
  auto &state = MemoryState::Get();
  auto lock = state.Lock();
  return state.NewHandleIn(*state.current, byteCount, false);
}

Handle NewHandleClear(Size byteCount) {
  auto &state = MemoryState::Get();
  auto lock = state.Lock();
  return state.NewHandleIn(*state.current, byteCount, true);
}

Handle TempNewHandle(Size byteCount, OSErr *resultCode) {
  auto &state = MemoryState::Get();
  auto lock = state.Lock();
  Handle h = state.NewHandleIn(state.temporary, byteCount, false);
  // The error the allocation left, copied only when the caller gave a place for it.
  if (resultCode != nullptr) *resultCode = vigil::platform::memory::LastMemError();
  return h;
}

void DisposeHandle(Handle h) {
  auto &state = MemoryState::Get();
  auto lock = state.Lock();
  if (HandleRecord *record = state.FindHandle(h)) state.Dispose(*record);
}

Size GetHandleSize(Handle h) {
  auto &state = MemoryState::Get();
  auto lock = state.Lock();
  HandleRecord *record = state.FindHandle(h);
  if (record == nullptr) return 0;
  // A purged handle keeps its record with a null master pointer: its recorded size is answered
  // together with nilHandleErr.
  if (record->master == nullptr) SetMemError(nilHandleErr);
  return record->size;
}

void SetHandleSize(Handle h, Size newSize) {
  auto &state = MemoryState::Get();
  auto lock = state.Lock();
  if (HandleRecord *record = state.FindHandle(h)) state.Resize(*record, newSize);
}

void HLock(Handle h) {
  ChangeState(h, [](UInt8 bits) { return UInt8(bits | kHandleStateLocked); });
}

void HUnlock(Handle h) {
  ChangeState(h, [](UInt8 bits) { return UInt8(bits & ~kHandleStateLocked); });
}

void HPurge(Handle h) {
  ChangeState(h, [](UInt8 bits) { return UInt8(bits | kHandleStatePurgeable); });
}

void HNoPurge(Handle h) {
  ChangeState(h, [](UInt8 bits) { return UInt8(bits & ~kHandleStatePurgeable); });
}

SInt8 HGetState(Handle h) {
  auto &state = MemoryState::Get();
  auto lock = state.Lock();
  HandleRecord *record = state.FindHandle(h);
  return record != nullptr ? SInt8(record->state) : 0;
}

void HSetState(Handle h, SInt8 flags) {
  constexpr UInt8 kDefined = kHandleStateLocked | kHandleStatePurgeable | kHandleStateResource;
  // Only the three defined bits are kept: 0xFF gives locked, purgeable and resource.
  ChangeState(h, [flags](UInt8) { return UInt8(UInt8(flags) & kDefined); });
}

Handle RecoverHandle(Ptr p) {
  auto &state = MemoryState::Get();
  auto lock = state.Lock();
  // FindBlock maps back only a block's start; the handle answered is the address of the record's
  // master field.
  HandleRecord *record = p != nullptr ? state.FindBlock(p) : nullptr;
  SetMemError(record != nullptr ? noErr : memWZErr);
  return record != nullptr ? &record->master : nullptr;
}

}  // extern "C"
