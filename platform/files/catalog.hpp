// Catalog records for the library's own routines, which may skip the item count
// when they do not need it: counting reads the whole folder.
#pragma once

#include "platform/files/file_manager_types.h"

#include <sys/stat.h>

#include <ctime>
#include <optional>
#include <string>

namespace vigil::files {

enum class ItemCount { kRead, kSkip };

// PBGetCatInfoSync, with the folder's entries counted or not (ioDrNmFls and
// ioItemCount are 0 when skipped).
OSErr GetCatalogRecord(CInfoPBRec *paramBlock, ItemCount count);

// The clock count (local seconds since 1904) of the last instant converted: the
// items of a tree mostly share the second they were written in, and each
// conversion asks for the local time offset. One per walk or listing.
class RecentClockCount {
 public:
  UInt32 Of(time_t seconds);

 private:
  bool known_ = false;
  time_t seconds_ = 0;
  UInt32 count_ = 0;
};

// What is known of an item whose catalog record is to be filled in: its
// canonical path, lstat status and triple, and what a caller may already have
// read (creation time, directory ID, entry count) or know (no companion).
struct CatalogFacts {
  const std::string &path;
  const struct stat &status;
  const FSSpec &fileSpec;
  std::optional<timespec> created = std::nullopt;
  std::optional<SInt32> folderID = std::nullopt;
  std::optional<UInt32> entries = std::nullopt;  // counted when asked for and absent
  bool mayHaveCompanion = true;
  RecentClockCount *recentClock = nullptr;  // dates converted through it when given
};

// The record of a located item, in the block's file or folder view. The name
// is not written here.
OSErr FillCatalogRecord(CInfoPBRec *paramBlock, const CatalogFacts &facts);

// The catalog information of a located item.
OSErr FillCatalogInfo(FSCatalogInfoBitmap whichInfo, FSCatalogInfo *catalogInfo,
                      const CatalogFacts &facts);

// Seconds since 1904-01-01 00:00 UTC with a 16-bit fraction.
UTCDateTime UTCDateTimeFromTimespec(const timespec &when);

}  // namespace vigil::files
