// The process-wide table of open forks behind file reference numbers.
#pragma once

#include "platform/core/base_types.h"
#include "platform/files/item_table.hpp"
#include "platform/files/resource_fork_buffers.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vigil::files {

struct OpenFork {
  int fd;
  ItemKey key;
  std::string path;  // where the file was when it was opened
  bool writable;
  // Set for a resource fork: `fd` then only follows the item (opened with O_PATH)
  // and the bytes and mark are kept here.
  std::shared_ptr<ResourceForkState> resource = nullptr;
};

// A new reference number for an open fork; nothing when every number is taken.
std::optional<SInt16> AddOpenFork(const OpenFork &fork);

// The fork of a reference number.
std::optional<OpenFork> OpenForkOf(SInt16 refNum);

// The reference numbers in use, in increasing order.
std::vector<SInt16> OpenForkNumbers();

// Removes a fork from the table and answers it, to be closed by the caller.
std::optional<OpenFork> RemoveOpenFork(SInt16 refNum);

// Whether any fork of the item is open.
bool IsItemOpen(ItemKey key);

}  // namespace vigil::files
