/*
 * Routes the library's C heap allocations through Allowed. Allowed refuses any request larger than
 * the machine's physical memory or the current ceiling, so such requests come back null without
 * reaching malloc.
 */
#include "platform/memory/process_heap.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace vigil::platform {
namespace {

// -1 means no ceiling; being atomic lets a test change it while other threads allocate.
std::atomic<Size> gHeapBlockLimit{-1};

bool Allowed(std::size_t bytes) {
  static const std::size_t machine = [] {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? std::size_t(pages) * std::size_t(pageSize) : std::size_t{1} << 32;
  }();
  Size limit = gHeapBlockLimit.load(std::memory_order_relaxed);
  // Both bounds are inclusive; a request equal to the ceiling is allowed.
  return bytes <= machine && (limit < 0 || bytes <= std::size_t(limit));
}

}  // namespace

void *HeapAllocate(std::size_t bytes) { return Allowed(bytes) ? std::malloc(bytes) : nullptr; }

void *HeapAllocateZeroed(std::size_t bytes) { return Allowed(bytes) ? std::calloc(1, bytes) : nullptr; }

// When Allowed refuses, realloc is never called and the caller's block is left untouched.
void *HeapReallocate(void *block, std::size_t bytes) { return Allowed(bytes) ? std::realloc(block, bytes) : nullptr; }

void *HeapAllocateFilled(std::size_t bytes) {
  // 2 MiB.
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  void *block = HeapAllocate(bytes);
  // At 4 MiB or more the block always contains at least one whole 2 MiB page. A block starting 1
  // MiB past a boundary with 5 MiB has begin rounded up 1 MiB and end at 6 MiB, giving 4 MiB
  // advised.
  if (block != nullptr && bytes >= 2 * kHugePage) {
    // The whole huge pages inside the block; advice the kernel may ignore.
    const auto begin = (reinterpret_cast<std::uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(kHugePage - 1);
    // The madvise result is ignored; the block is returned either way.
    if (end > begin) madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
  }
  return block;
}

// Any negative value is stored as -1, so GetHeapBlockLimit reports only -1 or a real ceiling.
void SetHeapBlockLimit(Size largest) { gHeapBlockLimit.store(largest < 0 ? -1 : largest); }

Size GetHeapBlockLimit() { return gHeapBlockLimit.load(); }

}  // namespace vigil::platform
