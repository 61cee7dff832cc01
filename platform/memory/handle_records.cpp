#include "platform/memory/handle_records.hpp"

#include <algorithm>

namespace vigil::platform::memory {
namespace {

constexpr size_t kFirstBlockRecords = 256;
constexpr size_t kLargestBlockRecords = size_t{1} << 16;

}  // namespace

HandleRecord &HandleRecords::Make() {
  if (!free_.empty()) {
    HandleRecord *reused = free_.back();
    free_.pop_back();
    return *reused;
  }
  if (newest_ == nullptr || used_ == newest_->count) {
    const size_t count =
        newest_ == nullptr ? kFirstBlockRecords : std::min(newest_->count * 2, kLargestBlockRecords);
    Block block{std::make_unique<HandleRecord[]>(count), count};
    const auto at = std::upper_bound(
        blocks_.begin(), blocks_.end(), block.Start(),
        [](uintptr_t start, const Block &other) { return start < other.Start(); });
    newest_ = &*blocks_.insert(at, std::move(block));
    used_ = 0;
  }
  return newest_->records[used_++];
}

void HandleRecords::Free(HandleRecord &record) {
  record = HandleRecord{};
  free_.push_back(&record);
}

HandleRecord *HandleRecords::Find(Handle h) {
  const auto address = reinterpret_cast<uintptr_t>(h);
  // The newest block is the largest and holds most handles: it is tried first.
  const Block *block = newest_;
  if (block == nullptr) return nullptr;
  if (address - block->Start() >= block->count * sizeof(HandleRecord)) {
    const auto after = std::upper_bound(
        blocks_.begin(), blocks_.end(), address,
        [](uintptr_t start, const Block &other) { return start < other.Start(); });
    if (after == blocks_.begin()) return nullptr;
    block = &*std::prev(after);
  }
  const uintptr_t offset = address - block->Start();
  if (offset % sizeof(HandleRecord) != 0 || offset >= block->count * sizeof(HandleRecord)) {
    return nullptr;
  }
  HandleRecord &record = block->records[offset / sizeof(HandleRecord)];
  return record.zone != nullptr ? &record : nullptr;
}

}  // namespace vigil::platform::memory
