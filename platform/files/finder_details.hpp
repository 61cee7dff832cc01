// What an item's companion adds to its catalog record: Finder information, the
// creation and backup dates set through the layer, the comment and the resource
// fork's length; and the reverse, storing what a caller sets.
#pragma once

#include "platform/core/base_types.h"
#include "platform/files/apple_double.hpp"

#include <sys/stat.h>

#include <array>
#include <optional>
#include <string>

namespace vigil::files {

struct FinderDetails {
  std::array<uint8_t, 32> finderInfo{};  // big-endian, as stored
  std::optional<UInt32> creationDate;    // clock counts, when the companion has them
  std::optional<UInt32> backupDate;
  UInt64 resourceForkLength = 0;
  bool damaged = false;  // a companion that cannot be read (read as none)
};

FinderDetails ReadFinderDetails(const std::string &itemPath);

// Finder information in its C form (host byte order): FInfo + FXInfo, or DInfo +
// DXInfo, which have the same layout of fields.
void FinderInfoToHost(const std::array<uint8_t, 32> &stored, bool isFolder, void *info16,
                      void *extended16);
void FinderInfoFromHost(const void *info16, const void *extended16, bool isFolder,
                        std::array<uint8_t, 32> *stored);

// The Finder flags kept in the Finder information (bytes 8-9).
UInt16 StoredFinderFlags(const std::array<uint8_t, 32> &stored);
void SetStoredFinderFlags(std::array<uint8_t, 32> *stored, UInt16 flags);

// A clock count as companion seconds (since 2000-01-01 UTC), and back.
SInt32 CompanionDateFromClockCount(UInt32 count);
UInt32 ClockCountFromCompanionDate(SInt32 date);

// What a caller sets of an item: its Finder information and dates (clock
// counts; a creation or backup date of 0 clears the stored one, a modification
// date of 0 leaves the item's alone). Flags implied by the file system (a
// leading '.', a symbolic link) are not stored.
struct FinderChange {
  std::array<uint8_t, 32> finderInfo{};
  UInt32 creationDate = 0;
  UInt32 modificationDate = 0;
  UInt32 backupDate = 0;
};
OSErr StoreFinderChange(const std::string &itemPath, const struct stat &status,
                        const FinderChange &change);

}  // namespace vigil::files
