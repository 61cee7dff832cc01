/*
 * Changes what the catalog records for an item: Finder information, creation, modification and
 * backup dates, and the lock. Each entry point first turns its way of naming an item (volume,
 * folder number and name, a triple, or a reference) into a host path and its stat record. It then
 * builds a FinderChange and passes it to StoreFinderChange, or changes the item's POSIX mode for
 * the lock. The per-file calls go through PBGetCatInfoSync and then PBSetCatInfoSync, so a write
 * keeps every field it was not asked to change.
 */
#include "platform/files/catalog_changes.h"

#include "platform/core/clock_count.hpp"
#include "platform/files/catalog.h"
#include "platform/files/errno_result.hpp"
#include "platform/files/finder_details.hpp"
#include "platform/files/item_locator.hpp"
#include "platform/files/named_items.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace vigil::files {
namespace {

// Turns a 1904-based UTCDateTime into a clock count. A zero time means no date and stays zero
// rather than being shifted to a time before 1970.
UInt32 ClockCountFromUTC(const UTCDateTime &when) {
  // The shift binds tighter than the OR, so highSeconds supplies the upper 32 bits; for example
  // highSeconds 0 and lowSeconds 5 give 5 seconds.
  const int64_t seconds = static_cast<int64_t>(when.highSeconds) << 32 | when.lowSeconds;
  if (seconds == 0) return 0;
  return ClockCountFromUnix(static_cast<std::time_t>(seconds - kSecondsFrom1904To1970));
}

// Locking clears all three write bits and unlocking sets only the owner's, so 0644 locks to 0444
// and unlocks back to 0644. A group or other write bit cleared by the lock does not come back.
OSErr SetLock(const std::string &path, const struct stat &status, bool locked) {
  // Only the write bits move; the type bits carried in st_mode are stripped by the 07777 mask
  // before chmod sees them.
  const mode_t mode = locked ? status.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)
                             : status.st_mode | S_IWUSR;
  // Symbolic links are left alone, since chmod acts on the link's target. An unchanged mode skips
  // the system call, so locking an item that is already read-only succeeds even without the right
  // to chmod it.
  if (S_ISLNK(status.st_mode) || (mode & 07777) == (status.st_mode & 07777)) return noErr;
  return ::chmod(path.c_str(), mode & 07777) == 0 ? OSErr{noErr} : ResultFromErrno(errno);
}

// Shared by the four lock calls: it resolves the item and applies SetLock, and returns the
// resolution error unchanged.
OSErr ChangeLock(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, bool locked) {
  std::string path;
  struct stat status {};
  if (const OSErr error = NamedItemPath(vRefNum, dirID, name, &path, &status); error != noErr) {
    return error;
  }
  return SetLock(path, status, locked);
}

// Fills info with the catalog record of a named file for HGetFInfo and HSetFInfo. The block is
// zeroed first, so any field the query leaves unset reads as zero.
OSErr GetFileInfo(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, HFileInfo *info) {
  std::memset(info, 0, sizeof *info);
  info->ioVRefNum = vRefNum;
  info->ioDirID = dirID;
  info->ioNamePtr = const_cast<StringPtr>(name);  // not written with index 0
  // An empty or absent name would make the query describe the folder itself, which has no FInfo,
  // so it answers fnfErr without querying.
  if (name == nullptr || name[0] == 0) return fnfErr;  // a folder has no FInfo
  if (const OSErr error = PBGetCatInfoSync(reinterpret_cast<CInfoPBPtr>(info)); error != noErr) {
    return error;
  }
  // A name that turns out to be a folder also answers fnfErr, matching the header's rule that
  // folders have no FInfo of this form.
  return (info->ioFlAttrib & kioFlAttribDirMask) != 0 ? fnfErr : noErr;
}

}  // namespace
}  // namespace vigil::files

using namespace vigil::files;

// The layout is chosen from the item's real type on disk, not from any attribute bit in the block.
// A folder is read through the DirInfo view and a file through HFileInfo.
extern "C" OSErr PBSetCatInfoSync(CInfoPBPtr paramBlock) {
  if (paramBlock == nullptr) return paramErr;
  // Both layouts share the address fields, so the HFileInfo view is used to find the item either
  // way.
  HFileInfo &file = paramBlock->hFileInfo;
  std::string path;
  struct stat status {};
  OSErr result = NamedItemPath(file.ioVRefNum, file.ioDirID, file.ioNamePtr, &path, &status);
  if (result == noErr) {
    FinderChange change;
    if (S_ISDIR(status.st_mode)) {
      const DirInfo &folder = paramBlock->dirInfo;
      // The final argument tells FinderInfoFromHost which form the Finder information has: true
      // for a folder, false for a file.
      FinderInfoFromHost(&folder.ioDrUsrWds, &folder.ioDrFndrInfo, true, &change.finderInfo);
      change.creationDate = folder.ioDrCrDat;
      change.modificationDate = folder.ioDrMdDat;
      change.backupDate = folder.ioDrBkDat;
    } else {
      FinderInfoFromHost(&file.ioFlFndrInfo, &file.ioFlXFndrInfo, false, &change.finderInfo);
      change.creationDate = file.ioFlCrDat;
      change.modificationDate = file.ioFlMdDat;
      change.backupDate = file.ioFlBkDat;
    }
    result = StoreFinderChange(path, status, change);
  }
  // The result is stored in ioResult and also returned, on failure as well as success.
  file.ioResult = result;
  return result;
}

// Fields that whichInfo does not name keep their current values: creation and backup dates and
// both Finder records are read first and written back unchanged. A lock change is applied only
// after the Finder change is stored, so a failed store leaves the mode as it was.
extern "C" OSErr FSSetCatalogInfo(const FSRef *ref, FSCatalogInfoBitmap whichInfo,
                                  const FSCatalogInfo *catalogInfo) {
  // A null catalogInfo is accepted only when nothing is asked for; each branch below dereferences
  // it only if its bit is set.
  if (catalogInfo == nullptr && whichInfo != kFSCatInfoNone) return paramErr;
  std::string path;
  struct stat status {};
  if (const OSErr error = PathFromRef(ref, &path, &status); error != noErr) return error;
  // Holds the present values of the fields that StoreFinderChange rewrites whether or not the
  // caller named them.
  FSCatalogInfo current{};
  const FSCatalogInfoBitmap read = kFSCatInfoCreateDate | kFSCatInfoBackupDate |
                                   kFSCatInfoFinderInfo | kFSCatInfoFinderXInfo;
  if (const OSErr error = FSGetCatalogInfo(ref, read, &current, nullptr, nullptr, nullptr);
      error != noErr) {
    return error;
  }
  const bool isFolder = S_ISDIR(status.st_mode);
  FinderChange change;
  change.creationDate = ClockCountFromUTC((whichInfo & kFSCatInfoCreateDate) != 0
                                              ? catalogInfo->createDate
                                              : current.createDate);
  change.backupDate = ClockCountFromUTC((whichInfo & kFSCatInfoBackupDate) != 0
                                            ? catalogInfo->backupDate
                                            : current.backupDate);
  // The modification date is set only when kFSCatInfoContentMod is named; otherwise the
  // FinderChange keeps whatever its own default is.
  if ((whichInfo & kFSCatInfoContentMod) != 0) {
    change.modificationDate = ClockCountFromUTC(catalogInfo->contentModDate);
  }
  FinderInfoFromHost((whichInfo & kFSCatInfoFinderInfo) != 0 ? catalogInfo->finderInfo
                                                             : current.finderInfo,
                     (whichInfo & kFSCatInfoFinderXInfo) != 0 ? catalogInfo->extFinderInfo
                                                              : current.extFinderInfo,
                     isFolder, &change.finderInfo);
  if (const OSErr error = StoreFinderChange(path, status, change); error != noErr) return error;
  // The lock is changed only when kFSCatInfoNodeFlags is named, and only kFSNodeLockedMask is read
  // from nodeFlags.
  if ((whichInfo & kFSCatInfoNodeFlags) != 0) {
    return SetLock(path, status, (catalogInfo->nodeFlags & kFSNodeLockedMask) != 0);
  }
  return noErr;
}

// A null fndrInfo is rejected before the item is looked up, so it answers paramErr even for a name
// that does not exist.
extern "C" OSErr HGetFInfo(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName,
                           FInfo *fndrInfo) {
  if (fndrInfo == nullptr) return paramErr;
  HFileInfo info{};
  if (const OSErr error = GetFileInfo(vRefNum, dirID, fileName, &info); error != noErr) {
    return error;
  }
  *fndrInfo = info.ioFlFndrInfo;
  return noErr;
}

// Reads the whole record first so that the dates and the extended Finder information go back to
// PBSetCatInfoSync as they are, and only ioFlFndrInfo changes.
extern "C" OSErr HSetFInfo(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName,
                           const FInfo *fndrInfo) {
  if (fndrInfo == nullptr) return paramErr;
  HFileInfo info{};
  if (const OSErr error = GetFileInfo(vRefNum, dirID, fileName, &info); error != noErr) {
    return error;
  }
  info.ioFlFndrInfo = *fndrInfo;
  info.ioDirID = dirID;  // the query answered the file's own number here
  return PBSetCatInfoSync(reinterpret_cast<CInfoPBPtr>(&info));
}

// A triple names a file by its parent folder number and its own name, which map directly to dirID
// and fileName.
extern "C" OSErr FSpGetFInfo(const FSSpec *fileSpec, FInfo *fndrInfo) {
  if (fileSpec == nullptr) return paramErr;
  return HGetFInfo(fileSpec->vRefNum, fileSpec->parID, fileSpec->name, fndrInfo);
}

extern "C" OSErr FSpSetFInfo(const FSSpec *fileSpec, const FInfo *fndrInfo) {
  if (fileSpec == nullptr) return paramErr;
  return HSetFInfo(fileSpec->vRefNum, fileSpec->parID, fileSpec->name, fndrInfo);
}

// HSetFLock, HRstFLock and the two FSp forms differ only in the flag passed and in how the item is
// named; none of them checks whether the item is a file or a folder.
extern "C" OSErr HSetFLock(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName) {
  return ChangeLock(vRefNum, dirID, fileName, true);
}

extern "C" OSErr HRstFLock(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName) {
  return ChangeLock(vRefNum, dirID, fileName, false);
}

extern "C" OSErr FSpSetFLock(const FSSpec *fileSpec) {
  if (fileSpec == nullptr) return paramErr;
  return ChangeLock(fileSpec->vRefNum, fileSpec->parID, fileSpec->name, true);
}

extern "C" OSErr FSpRstFLock(const FSSpec *fileSpec) {
  if (fileSpec == nullptr) return paramErr;
  return ChangeLock(fileSpec->vRefNum, fileSpec->parID, fileSpec->name, false);
}
