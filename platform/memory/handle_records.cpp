/*
 * Hands out the records behind handles, reusing the most recently freed record first, then the
 * next unused record of the newest block, and adding a larger block when that one is full.
 */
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
    // Block sizes run 256, 512, 1024 and so on, doubling up to 65536 records, and stay at 65536
    // from then on.
    const size_t count =
        newest_ == nullptr ? kFirstBlockRecords : std::min(newest_->count * 2, kLargestBlockRecords);
    Block block{std::make_unique<HandleRecord[]>(count), count};
    const auto at = std::upper_bound(
        blocks_.begin(), blocks_.end(), block.Start(),
        [](uintptr_t start, const Block &other) { return start < other.Start(); });
    // The insert may move Block entries but not their record arrays, so handles stay valid;
    // newest_ is taken from the insert's result.
    newest_ = &*blocks_.insert(at, std::move(block));
    used_ = 0;
  }
  return newest_->records[used_++];
}

void HandleRecords::Free(HandleRecord &record) {
  // Only what marks a record in use is cleared: the next use sets the rest.
  record.zone = nullptr;
  record.owner = nullptr;
  free_.push_back(&record);
}

const HandleRecords::Block *HandleRecords::OlderBlockOf(uintptr_t address) const {
  const auto after = std::upper_bound(
      blocks_.begin(), blocks_.end(), address,
      [](uintptr_t start, const Block &block) { return start < block.Start(); });
  return after == blocks_.begin() ? nullptr : &*std::prev(after);
}

}  // namespace vigil::platform::memory
