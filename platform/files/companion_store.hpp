// Companion files on disk: an item's AppleDouble companion "._NAME" beside it.
// Reading never changes a companion; a damaged one reads as damaged and is never
// rewritten. Writing goes through a temporary file renamed over the old one, so
// a crash leaves the old companion or the new one. Items keep their companions
// when renamed, moved, copied or deleted through these routines.
#pragma once

#include "platform/core/base_types.h"
#include "platform/files/apple_double.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace vigil::files {

// The path of an item's companion ("folder/._name"); empty for "/".
std::string CompanionPath(std::string_view itemPath);

struct CompanionFile {
  enum State { kNone, kPresent, kDamaged } state = kNone;
  Companion companion;  // empty unless present
};

// The companion of an item, as it is on disk.
CompanionFile ReadCompanion(const std::string &itemPath);

// Writes an item's companion atomically, or removes it when it needs no file.
OSErr StoreCompanion(const std::string &itemPath, const Companion &companion);

// Reads the companion (an empty one when there is none), applies a change and
// stores the result when it differs. A damaged companion is left alone: ioErr.
OSErr UpdateCompanion(const std::string &itemPath, const std::function<void(Companion &)> &change);

// Renames an item and its companion. With `replace` false an existing target is
// refused (dupFNErr). When the companion cannot follow, the item is put back.
OSErr RenameWithCompanion(const std::string &from, const std::string &to, bool replace = false);

// Removes an item (a file, link or empty folder) and its companion. A folder
// that holds nothing but companions of missing items counts as empty.
OSErr DeleteWithCompanion(const std::string &path);

// Gives the item at `to` a copy of the companion of the item at `from` (or
// removes its companion when `from` has none).
OSErr CopyCompanion(const std::string &from, const std::string &to);

}  // namespace vigil::files
