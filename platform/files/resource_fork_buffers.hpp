// The bytes of open resource forks. A resource fork lives in its item's
// companion; while any reference number has it open, its bytes are held here,
// shared by every opening of the same item, so that reads see earlier writes.
// Changes reach the companion when the fork is flushed or closed, in one atomic
// rewrite, so that a failed or interrupted write never leaves half a fork.
#pragma once

#include "platform/core/base_types.h"
#include "platform/files/item_table.hpp"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vigil::files {

// The largest resource fork a companion holds: 16 MiB of resource data, the
// map and the header, within what companions are read back at.
inline constexpr uint64_t kMaxResourceForkSize = (uint64_t{16} << 20) + (uint64_t{64} << 10) + 256;

struct ResourceForkBytes {
  std::mutex mutex;
  std::vector<uint8_t> bytes;
  bool dirty = false;
};

// One opening of a resource fork: the shared bytes and this opening's mark.
struct ResourceForkState {
  std::shared_ptr<ResourceForkBytes> shared;
  uint64_t mark = 0;  // guarded by shared->mutex
};

// The bytes of an item's resource fork, loaded from its companion unless another
// opening holds them already. ioErr for a damaged companion.
OSErr ShareResourceFork(const std::string &itemPath, ItemKey key,
                        std::shared_ptr<ResourceForkBytes> *bytes);

// Writes changed bytes into the companion of the item now at `itemPath`.
OSErr FlushResourceFork(const std::string &itemPath, ResourceForkBytes &bytes);

}  // namespace vigil::files
