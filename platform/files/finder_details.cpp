/*
 * Converts the 32 bytes of Finder information between the big-endian form kept in an item's
 * companion and host-order C structures, using a table of field sizes so each field is swapped as
 * a unit. ReadFinderDetails turns a companion into FinderDetails, turning stored dates into clock
 * counts and reporting a fork length only when the fork differs from the empty one.
 * StoreFinderChange first sets the item's modification time on the file system, then rewrites the
 * companion's Finder information and dates through UpdateCompanion, leaving out flags and dates
 * the file system already implies.
 */
#include "platform/files/finder_details.hpp"

#include "platform/core/big_endian.hpp"
#include "platform/core/clock_count.hpp"
#include "platform/core/lexical_path.hpp"
#include "platform/core/result_codes.h"
#include "platform/files/companion_store.hpp"
#include "platform/files/errno_result.hpp"
#include "platform/files/item_status.hpp"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <span>

namespace vigil::files {
namespace {

// Seconds from 1970-01-01 to 2000-01-01, both UTC.
constexpr int64_t kSecondsFrom1970To2000 = 946'684'800;

// The sizes of the big-endian fields of the 32 bytes, in order, with 0 ending
// the list: FInfo + FXInfo for files, DInfo + DXInfo for folders.
constexpr uint8_t kFileFields[] = {4, 4, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 2, 4, 0};
// Each table sums to 32: for files 4+4 and eight 2-byte fields make 24, then 1+1+2+4; for folders
// ten 2-byte fields make 20, then 4+1+1+2+4.
constexpr uint8_t kFolderFields[] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4, 1, 1, 2, 4, 0};

// from and to must each hold 32 bytes; toHost turns big-endian fields into host order, otherwise
// host-order fields are written big-endian.
void Convert(const uint8_t *from, uint8_t *to, bool isFolder, bool toHost) {
  for (const uint8_t *field = isFolder ? kFolderFields : kFileFields; *field != 0; ++field) {
    const size_t size = *field;
    if (toHost) {
      const uint64_t value = ReadBigEndian(from, size);
      std::memcpy(to, &value, size);  // little-endian hosts: the low bytes first
    } else {
      uint64_t value = 0;
      std::memcpy(&value, from, size);
      WriteBigEndian(to, value, size);
    }
    from += size;
    to += size;
  }
}

}  // namespace

void FinderInfoToHost(const std::array<uint8_t, 32> &stored, bool isFolder, void *info16,
                      void *extended16) {
  uint8_t host[32];
  Convert(stored.data(), host, isFolder, true);
  std::memcpy(info16, host, 16);
  std::memcpy(extended16, host + 16, 16);
}

void FinderInfoFromHost(const void *info16, const void *extended16, bool isFolder,
                        std::array<uint8_t, 32> *stored) {
  uint8_t host[32];
  std::memcpy(host, info16, 16);
  std::memcpy(host + 16, extended16, 16);
  Convert(host, stored->data(), isFolder, false);
}

UInt16 StoredFinderFlags(const std::array<uint8_t, 32> &stored) {
  return static_cast<UInt16>(ReadBigEndian(stored.data() + 8, 2));
}

void SetStoredFinderFlags(std::array<uint8_t, 32> *stored, UInt16 flags) {
  WriteBigEndian(stored->data() + 8, flags, 2);
}

SInt32 CompanionDateFromClockCount(UInt32 count) {
  const int64_t seconds = static_cast<int64_t>(UnixFromClockCount(count)) - kSecondsFrom1970To2000;
  // A far-off clock count saturates within INT32_MIN + 1 to INT32_MAX rather than wrapping, so
  // INT32_MIN is never produced.
  return static_cast<SInt32>(std::clamp<int64_t>(seconds, INT32_MIN + 1, INT32_MAX));
}

UInt32 ClockCountFromCompanionDate(SInt32 date) {
  return ClockCountFromUnix(static_cast<std::time_t>(date) + kSecondsFrom1970To2000);
}

FinderDetails ReadFinderDetails(const std::string &itemPath) {
  FinderDetails details;
  const CompanionFile file = ReadCompanion(itemPath);
  details.damaged = file.state == CompanionFile::kDamaged;
  // A damaged companion is flagged and then read like a missing one: zero Finder information, no
  // dates, a fork length of 0.
  if (file.state != CompanionFile::kPresent) return details;
  const Companion &companion = file.companion;
  details.finderInfo = companion.finderInfo;
  if (companion.dates) {
    if (companion.dates->creation != kUnknownCompanionDate) {
      details.creationDate = ClockCountFromCompanionDate(companion.dates->creation);
    }
    if (companion.dates->backup != kUnknownCompanionDate) {
      details.backupDate = ClockCountFromCompanionDate(companion.dates->backup);
    }
  }
  // The empty fork written beside Finder information stands for no fork at all.
  static const std::vector<uint8_t> kEmptyFork = EmptyResourceFork();
  // Built once on first use; a fork equal to it leaves resourceForkLength at 0.
  if (companion.resourceFork != kEmptyFork) {
    details.resourceForkLength = companion.resourceFork.size();
  }
  return details;
}

OSErr StoreFinderChange(const std::string &itemPath, const struct stat &status,
                        const FinderChange &change) {
  // Setting the date an item already has would only lose its sub-second part.
  if (change.modificationDate != 0 &&
      change.modificationDate != ClockCountFromUnix(status.st_mtim.tv_sec)) {
    // The access time is left alone (UTIME_OMIT) and the new time has no nanoseconds;
    // AT_SYMLINK_NOFOLLOW sets a link's own time, not its target's. A failure returns before the
    // companion is touched.
    const timespec times[2] = {{0, UTIME_OMIT},
                               {UnixFromClockCount(change.modificationDate), 0}};
    if (::utimensat(AT_FDCWD, itemPath.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
      return ResultFromErrno(errno);
    }
  }
  // Read before the update so that the creation date below is compared with what the file system
  // reports for this status.
  const UInt32 fileSystemCreation = ClockCountFromUnix(CreationTime(itemPath, status).tv_sec);
  return UpdateCompanion(itemPath, [&](Companion &companion) {
    companion.finderInfo = change.finderInfo;
    const UInt16 implied = ImpliedFinderFlags(LastPathComponent(itemPath), status);
    // Implied flags are cleared before storing: given flags 0x4100 with 0x4000 implied, 0x0100 is
    // stored.
    SetStoredFinderFlags(&companion.finderInfo,
                         StoredFinderFlags(change.finderInfo) & static_cast<UInt16>(~implied));
    CompanionDates dates = companion.dates.value_or(CompanionDates{});
    // A creation date the file system already answers needs no storing.
    dates.creation = change.creationDate == 0 || change.creationDate == fileSystemCreation
                         ? kUnknownCompanionDate
                         : CompanionDateFromClockCount(change.creationDate);
    dates.backup = change.backupDate == 0 ? kUnknownCompanionDate
                                          : CompanionDateFromClockCount(change.backupDate);
    // When the result equals a default CompanionDates, the dates record is dropped rather than
    // stored.
    if (dates == CompanionDates{}) {
      companion.dates.reset();
    } else {
      companion.dates = dates;
    }
  });
}

}  // namespace vigil::files
