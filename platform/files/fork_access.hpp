// What the open-fork calls share: opening either fork of an item found by path,
// and the length, mark, flushing and closing of an open fork of either kind.
#pragma once

#include "platform/core/base_types.h"
#include "platform/files/open_fork_table.hpp"

#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace vigil::files {

// Whether an item's fork may be opened with a permission: notAFileErr for a
// folder, fLckdErr when writing is asked of a locked item.
OSErr CheckOpenPermission(const struct stat &status, SInt8 permission);

// Gives an opened fork its number; tmfoErr, with its descriptor closed, when
// every number is taken.
OSErr NumberOpenFork(const OpenFork &fork, SInt16 *refNum);

// Opens the data fork of the item at `path` (lstat status known) with the
// platform's permission; fLckdErr when writing is asked of a locked item.
OSErr OpenDataFork(const std::string &path, const struct stat &status, SInt8 permission,
                   SInt16 *refNum);

// Opens the resource fork (the companion's entry) the same way.
OSErr OpenResourceFork(const std::string &path, const struct stat &status, SInt8 permission,
                       SInt16 *refNum);

// Opens a fork of the item a volume, folder and name name (the resource fork
// when `resource`).
OSErr OpenNamedFork(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, SInt8 permission,
                    SInt16 *refNum, bool resource);

OSErr ForkLength(const OpenFork &fork, uint64_t *length);
OSErr ForkMark(const OpenFork &fork, uint64_t *mark);

// Where an open fork's item is now, even when it was renamed or moved since.
std::string CurrentPath(const OpenFork &fork);

// Writes what is buffered of a fork to its disk.
OSErr FlushFork(const OpenFork &fork);

// Flushes a fork, removes it from the table and closes it; rfNumErr when the
// number is not open.
OSErr CloseFork(SInt16 refNum);

}  // namespace vigil::files
