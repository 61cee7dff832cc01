// Reading the resource fork an item's companion stores, and nothing else of
// it: the companion's header and entry descriptors are checked, then the fork's
// bytes are read straight into place.
#pragma once

#include "platform/core/base_types.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vigil::resources {

// An allocator whose vectors leave new elements unset when they grow without a
// value, for a buffer that a read fills at once: zeroing a large fork first
// would cost about as much as reading it.
template <typename T>
struct UnsetOnGrowth : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UnsetOnGrowth<U>;
  };
  UnsetOnGrowth() = default;
  template <typename U>
  UnsetOnGrowth(const UnsetOnGrowth<U> &) noexcept {}

  template <typename U>
  void construct(U *at) noexcept {
    ::new (static_cast<void *>(at)) U;
  }
  template <typename U, typename... Args>
  void construct(U *at, Args &&...args) {
    ::new (static_cast<void *>(at)) U(std::forward<Args>(args)...);
  }
};

// A resource fork's bytes as read from its companion.
using ForkBytes = std::vector<uint8_t, UnsetOnGrowth<uint8_t>>;

// The stored fork of the item at a path (empty when it has no companion or no
// fork entry); mapReadErr when the companion is not a well-formed version-2
// AppleDouble file, or another file system error.
OSErr ReadStoredFork(const std::string &itemPath, ForkBytes *fork);

}  // namespace vigil::resources
