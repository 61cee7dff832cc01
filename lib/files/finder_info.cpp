/*
 * Reads and changes the Finder-visible state of items through catalog records. Most changes go
 * through ChangeCatalogRecord: it reads the item's record, lets a lambda edit fields, writes the
 * record back with PBSetCatInfoSync and may refresh the parent folder. A refresh moves the
 * folder's modification date forward so the file manager redraws it. Renames use the classic call
 * or a UTF-16 reference rename, chosen by name length and by whether HFS Plus calls exist. The
 * folder walk reads items by index and, after each callback, finds its place again by name,
 * because the callback may remove or rename the item.
 */
#include "lib/files/finder_info.h"

#include "lib/files/folder_catalog.h"
#include "lib/files/fork_copying.h"
#include "platform/core/clock.h"
#include "platform/files/catalog.h"
#include "platform/files/catalog.hpp"
#include "platform/files/catalog_changes.h"
#include "platform/files/desktop_comments.h"
#include "platform/files/item_changes.h"
#include "platform/files/item_names.hpp"
#include "platform/files/volumes.h"
#include "platform/text/mac_roman.hpp"
#include "platform/text/string_comparison.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Names this long need the reference calls; shorter ones fit the classic ones.
constexpr int kLongNameLength = 32;

// Reads an item's catalog record, lets `change` edit it, and writes it back
// with the directory ID restored to the parent's; refreshes the parent folder
// (without flushing) with `refresh`. `change` may answer an error, or
// `kNothingToWrite` to stop with success.
constexpr OSErr kNothingToWrite = 1;

// answerRefresh decides whether a failed refresh becomes the result; by that point the record has
// already been written. The name is copied into a local Str255 so the catalog call gets a writable
// buffer rather than the caller's const spec.
OSErr ChangeCatalogRecord(const FSSpec *item, Boolean refresh,
                          const std::function<OSErr(CInfoPBRec &)> &change,
                          bool answerRefresh) {
  if (item == nullptr) return paramErr;
  CInfoPBRec record{};
  Str255 name;
  std::memcpy(name, item->name, item->name[0] + 1u);
  record.hFileInfo.ioVRefNum = item->vRefNum;
  record.hFileInfo.ioDirID = item->parID;
  record.hFileInfo.ioNamePtr = name;
  if (const OSErr error = vigil::files::GetCatalogRecord(&record, vigil::files::ItemCount::kSkip);
      error != noErr) {
    return error;
  }
  const OSErr changed = change(record);
  if (changed == kNothingToWrite) return noErr;
  if (changed != noErr) return changed;
  // The read puts the item's own ID into ioDirID, while the write locates the item by parent ID
  // and name, so the parent ID is put back.
  record.hFileInfo.ioDirID = item->parID;
  if (const OSErr error = PBSetCatInfoSync(&record); error != noErr) return error;
  if (!refresh) return noErr;
  const OSErr refreshed = FSpRefreshFinderDisplay(item, false);
  // Callers that pass false get noErr even when only the refresh failed.
  return answerRefresh ? refreshed : OSErr{noErr};
}

// The UTF-16 name that a Pascal name stands for.
std::u16string UnicodeName(ConstStr255Param name) {
  // The Pascal bytes are turned into the platform's POSIX name form and then into UTF-16. UTF-8
  // that fails to convert gives an empty name.
  const std::string posix = vigil::files::PosixNameFromPlatform(vigil::files::PascalBytes(name));
  return vigil::text::Utf8ToUtf16(posix).value_or(std::u16string());
}

OSErr RenameByReference(const FSRef &ref, ConstStr255Param newName, FSRef *newRef) {
  const std::u16string unicode = UnicodeName(newName);
  // unicode.size() counts UTF-16 code units, which is the length FSRenameUnicode takes.
  return FSRenameUnicode(&ref, unicode.size(), reinterpret_cast<const UniChar *>(unicode.data()),
                         kTextEncodingUnknown, newRef);
}

// The comparison ignores case but not diacritics.
bool SameName(ConstStr255Param a, ConstStr255Param b) { return EqualString(a, b, false, true); }

// The item at an index of a folder; its name goes to `name`.
OSErr ItemAtIndex(SInt16 vRefNum, SInt32 dirID, SInt16 index, StringPtr name) {
  CInfoPBRec record{};
  record.hFileInfo.ioVRefNum = vRefNum;
  record.hFileInfo.ioDirID = dirID;
  // A positive index reads the index-th item of the folder, and its name is written into `name`.
  record.hFileInfo.ioFDirIndex = index;
  record.hFileInfo.ioNamePtr = name;
  return vigil::files::GetCatalogRecord(&record, vigil::files::ItemCount::kSkip);
}

}  // namespace

extern "C" OSErr FSRefGetParentFolder(const FSRef *ref, FSRef *parentRef) {
  if (parentRef == nullptr) return paramErr;
  // The last output of FSGetCatalogInfo is the parent's reference; nothing else is requested.
  return FSGetCatalogInfo(ref, kFSCatInfoNone, nullptr, nullptr, nullptr, parentRef);
}

extern "C" OSErr FSpGetParentFolder(const FSSpec *item, FSSpec *parentFolder) {
  if (item == nullptr || parentFolder == nullptr) return paramErr;
  Str255 name{};
  CInfoPBRec record{};
  record.dirInfo.ioVRefNum = item->vRefNum;
  record.dirInfo.ioDrDirID = item->parID;
  // An index of -1 reads the directory whose ID is in ioDrDirID, the item's parent, and ignores
  // the name. The folder's own name comes back in `name`.
  record.dirInfo.ioFDirIndex = -1;
  record.dirInfo.ioNamePtr = name;
  if (const OSErr error = vigil::files::GetCatalogRecord(&record, vigil::files::ItemCount::kSkip);
      error != noErr) {
    return error;
  }
  // If the parent ID names a file, the record is not a folder.
  if ((record.dirInfo.ioFlAttrib & kioFlAttribDirMask) == 0) return dirNFErr;
  FSSpec parent{};
  parent.vRefNum = item->vRefNum;
  // The folder's spec is its parent's ID together with its own name.
  parent.parID = record.dirInfo.ioDrParID;
  // FSSpec names hold at most 63 characters, so a 70-character folder name keeps its first 63.
  std::memcpy(parent.name, name, std::min<size_t>(name[0], 63) + 1u);
  parent.name[0] = std::min<unsigned char>(name[0], 63);
  *parentFolder = parent;
  return noErr;
}

extern "C" OSErr FSRefreshFinderDisplay(SInt16 vRefNum, SInt32 dirID, ConstStr255Param,
                                        Boolean flush) {
  // fsRtParID is the parent of the root, which has no record to change.
  if (dirID == fsRtParID) return noErr;
  CInfoPBRec record{};
  record.dirInfo.ioVRefNum = vRefNum;
  record.dirInfo.ioDrDirID = dirID;
  if (const OSErr error = vigil::files::GetCatalogRecord(&record, vigil::files::ItemCount::kSkip);
      error != noErr) {
    return error;
  }
  UInt32 now = 0;
  GetDateTime(&now);
  // If the stored date already equals now, say 3000000000, it becomes 3000000001, so the date
  // still changes and the folder is redrawn.
  record.dirInfo.ioDrMdDat = record.dirInfo.ioDrMdDat == now ? now + 1 : now;
  record.dirInfo.ioDrDirID = dirID;
  // The write goes by directory ID alone, with no name.
  record.dirInfo.ioNamePtr = nullptr;
  const OSErr written = PBSetCatInfoSync(&record);
  // The volume is flushed only after a successful write.
  if (written == noErr && flush) return FlushVol(nullptr, vRefNum);
  return written;
}

extern "C" OSErr FSpRefreshFinderDisplay(const FSSpec *item, Boolean flush) {
  if (item == nullptr) return paramErr;
  return FSRefreshFinderDisplay(item->vRefNum, item->parID, nullptr, flush);
}

extern "C" OSErr FSpProcessFolderContents(const FSSpec *folder, void *userData,
                                          FSpProcessFolderContentsProc proc) {
  if (folder == nullptr || proc == nullptr) return paramErr;
  CInfoPBRec record{};
  if (const OSErr error = FSpGetCatInfo(folder, &record); error != noErr) return error;
  if ((record.dirInfo.ioFlAttrib & kioFlAttribDirMask) == 0) return dirNFErr;
  const SInt32 dirID = record.dirInfo.ioDrDirID;
  for (SInt16 index = 1; index > 0;) {
    FSSpec item{};
    item.vRefNum = folder->vRefNum;
    item.parID = dirID;
    Str255 name{};
    if (const OSErr error = ItemAtIndex(folder->vRefNum, dirID, index, name); error != noErr) {
      // fnfErr means the index has passed the last item, which is the normal end of the walk.
      return error == fnfErr ? OSErr{noErr} : error;
    }
    std::memcpy(item.name, name, std::min<size_t>(name[0], 63) + 1u);
    item.name[0] = std::min<unsigned char>(name[0], 63);
    // Any non-zero answer from proc ends the walk and is returned as is.
    if (const OSErr answer = proc(&item, userData); answer != noErr) return answer;

    Str255 now{};
    // If the same name is still at this index, the item stayed where it was and the walk moves to
    // the next index.
    if (ItemAtIndex(folder->vRefNum, dirID, index, now) == noErr && SameName(now, name)) {
      ++index;
      continue;
    }
    // The callback removed, renamed or moved the item: find where its name is
    // now, else go on at the same index, where an unprocessed item moved up.
    for (SInt16 k = 1; k > 0; ++k) {
      const OSErr error = ItemAtIndex(folder->vRefNum, dirID, k, now);
      // fnfErr ends the search; other errors just skip that index.
      if (error == fnfErr) break;
      if (error == noErr && SameName(now, name)) {
        // If the renamed item now sits at index 3, the walk continues at 4. If it is not found,
        // because it was deleted or moved out, the index stays put and the item that slid into it
        // comes next.
        index = static_cast<SInt16>(k + 1);
        break;
      }
    }
  }
  return noErr;
}

extern "C" OSErr FSpChangeTypeCreator(const FSSpec *file, OSType fileType, OSType creator,
                                      Boolean refresh) {
  return ChangeCatalogRecord(
      file, refresh,
      [&](CInfoPBRec &record) -> OSErr {
        // Folders are refused before anything is changed.
        if ((record.hFileInfo.ioFlAttrib & kioFlAttribDirMask) != 0) return notAFileErr;
        // Both zero means there is nothing to change, so nothing is written and the call succeeds.
        if (fileType == 0 && creator == 0) return kNothingToWrite;
        if (fileType != 0) record.hFileInfo.ioFlFndrInfo.fdType = fileType;
        if (creator != 0) record.hFileInfo.ioFlFndrInfo.fdCreator = creator;
        return noErr;
      },
      true);
}

extern "C" OSErr FSpChangeFinderFlags(const FSSpec *item, Boolean set, UInt16 flagMask,
                                      Boolean refresh) {
  return ChangeCatalogRecord(
      item, refresh,
      [&](CInfoPBRec &record) -> OSErr {
        UInt16 &flags = record.hFileInfo.ioFlFndrInfo.fdFlags;  // same place for folders
        // Setting ORs the mask in; clearing ANDs with its complement, so flags 0x4040 cleared by
        // 0x4000 leave 0x0040.
        flags = set ? static_cast<UInt16>(flags | flagMask) : static_cast<UInt16>(flags & ~flagMask);
        return noErr;
      },
      true);
}

extern "C" OSErr FSpChangeLockState(const FSSpec *file, Boolean lock, Boolean refresh) {
  if (file == nullptr) return paramErr;
  // The refresh result is ignored; only the lock call's result is returned.
  const OSErr result = lock ? FSpSetFLock(file) : FSpRstFLock(file);
  if (result == noErr && refresh) FSpRefreshFinderDisplay(file, false);
  return result;
}

extern "C" OSErr FSpChangeDate(const FSSpec *item, UInt32 creationDate, UInt32 modificationDate,
                               Boolean refresh) {
  return ChangeCatalogRecord(
      item, refresh,
      [&](CInfoPBRec &record) -> OSErr {
        // Folders keep their dates in the dirInfo fields and files in hFileInfo, so the attribute
        // bit picks which pair to write.
        const bool folder = (record.hFileInfo.ioFlAttrib & kioFlAttribDirMask) != 0;
        if (creationDate != 0) (folder ? record.dirInfo.ioDrCrDat : record.hFileInfo.ioFlCrDat) = creationDate;
        if (modificationDate != 0) {
          (folder ? record.dirInfo.ioDrMdDat : record.hFileInfo.ioFlMdDat) = modificationDate;
        }
        return noErr;
      },
      false);
}

extern "C" OSErr FSpChangeName(const FSSpec *item, ConstStr255Param newName, Boolean refresh,
                               FSSpec *outNewSpec) {
  if (item == nullptr || newName == nullptr) return paramErr;
  // A 40-character name, 32 or more, takes the reference rename when HFS Plus calls exist; a
  // 31-character name always goes through FSpRename.
  if (newName[0] >= kLongNameLength && HasHFSPlusAPIs()) {
    FSRef ref{}, renamed{};
    if (const OSErr error = FSpMakeFSRef(item, &ref); error != noErr) return error;
    if (const OSErr error = RenameByReference(ref, newName, &renamed); error != noErr) return error;
    if (outNewSpec != nullptr) {
      // The new spec is read from the renamed reference, so it reflects the name the file system
      // actually stored.
      if (const OSErr error =
              FSGetCatalogInfo(&renamed, kFSCatInfoNone, nullptr, nullptr, outNewSpec, nullptr);
          error != noErr) {
        return error;
      }
    }
  } else {
    if (const OSErr error = FSpRename(item, newName); error != noErr) return error;
    if (outNewSpec != nullptr) {
      // A classic rename keeps the item in its folder, so the spec is the old volume and parent
      // with the new name, cut to 63 characters.
      outNewSpec->vRefNum = item->vRefNum;
      outNewSpec->parID = item->parID;
      outNewSpec->name[0] = std::min<unsigned char>(newName[0], 63);
      std::memcpy(outNewSpec->name + 1, newName + 1, outNewSpec->name[0]);
    }
  }
  // This refreshes the parent folder with a flush; its result is not returned.
  if (refresh) FSpRefreshFinderDisplay(item, true);
  return noErr;
}

extern "C" OSErr HChangeName(SInt16 vRefNum, SInt32 dirID, ConstStr255Param oldName,
                             ConstStr255Param newName, Boolean refresh) {
  if (oldName == nullptr || newName == nullptr) return paramErr;
  OSErr result = noErr;
  // The classic rename is used when both names are under 32 characters or when HFS Plus calls are
  // missing. Otherwise a long old or new name goes through a spec, then a reference, then the
  // UTF-16 rename.
  if ((oldName[0] < kLongNameLength && newName[0] < kLongNameLength) || !HasHFSPlusAPIs()) {
    result = HRename(vRefNum, dirID, oldName, newName);
  } else {
    FSSpec fileSpec{};
    FSRef ref{};
    result = FSMakeFSSpec(vRefNum, dirID, oldName, &fileSpec);
    if (result == noErr) result = FSpMakeFSRef(&fileSpec, &ref);
    if (result == noErr) result = RenameByReference(ref, newName, nullptr);
  }
  // dirID is the folder holding the item, which is the one to redraw.
  if (result == noErr && refresh) FSRefreshFinderDisplay(vRefNum, dirID, nullptr, true);
  return result;
}

extern "C" OSErr FSpGetFinderInfo(const FSSpec *item, FInfo *finderInfo, UInt32 *creationDate,
                                  UInt32 *modificationDate, StringPtr comment) {
  if (item == nullptr) return paramErr;
  // The catalog is read only when at least one of the three outputs is wanted.
  if (finderInfo != nullptr || creationDate != nullptr || modificationDate != nullptr) {
    CInfoPBRec record{};
    if (const OSErr error = FSpGetCatInfo(item, &record); error != noErr) return error;
    if (finderInfo != nullptr) *finderInfo = record.hFileInfo.ioFlFndrInfo;
    if (creationDate != nullptr) *creationDate = record.hFileInfo.ioFlCrDat;
    if (modificationDate != nullptr) *modificationDate = record.hFileInfo.ioFlMdDat;
  }
  if (comment != nullptr) {
    comment[0] = 0;
    // A missing comment or a failed lookup gives an empty comment, not an error.
    if (FSpDTGetComment(item, comment) != noErr) comment[0] = 0;
  }
  return noErr;
}

extern "C" OSErr FSChangeFinderInfo(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name,
                                    SInt16 flags, const FInfo *finderInfo, UInt32 creationDate,
                                    UInt32 modificationDate, ConstStr255Param comment) {
  if (finderInfo == nullptr) return paramErr;
  Str255 fullName{};
  // A null name leaves fullName empty, so the lookup relies on vRefNum and dirID alone.
  if (name != nullptr) std::memcpy(fullName, name, name[0] + 1u);
  CInfoPBRec record{};
  record.hFileInfo.ioVRefNum = vRefNum;
  record.hFileInfo.ioDirID = dirID;
  record.hFileInfo.ioNamePtr = fullName;
  if (const OSErr error = vigil::files::GetCatalogRecord(&record, vigil::files::ItemCount::kSkip);
      error != noErr) {
    return error;
  }
  FInfo &stored = record.hFileInfo.ioFlFndrInfo;
  stored.fdType = finderInfo->fdType;
  stored.fdCreator = finderInfo->fdCreator;
  // Unless kFinderInfoKeepInitedFlag is given, kHasBeenInited is dropped from the given flags; for
  // example, inited plus shared is stored as shared alone.
  stored.fdFlags = (flags & kFinderInfoKeepInitedFlag) != 0
                       ? finderInfo->fdFlags
                       : static_cast<UInt16>(finderInfo->fdFlags & ~kHasBeenInited);
  // Without kFinderInfoSetLocation the stored location stays as it was.
  if ((flags & kFinderInfoSetLocation) != 0) stored.fdLocation = finderInfo->fdLocation;
  // Unless kFinderInfoKeepDates is given, both dates are written as passed, even when they are 0.
  if ((flags & kFinderInfoKeepDates) == 0) {
    record.hFileInfo.ioFlCrDat = creationDate;
    record.hFileInfo.ioFlMdDat = modificationDate;
  }
  record.hFileInfo.ioDirID = dirID;
  if (const OSErr error = PBSetCatInfoSync(&record); error != noErr) return error;
  OSErr result = noErr;
  // A null or empty comment leaves the existing one in place. A comment error is returned even
  // though the catalog change has already been written.
  if (comment != nullptr && comment[0] != 0) result = DTSetComment(vRefNum, dirID, fullName, comment);
  // The refresh result is ignored.
  FSRefreshFinderDisplay(vRefNum, dirID, nullptr, true);
  return result;
}

extern "C" OSErr FSpChangeFinderInfo(const FSSpec *item, SInt16 flags, const FInfo *finderInfo,
                                     UInt32 creationDate, UInt32 modificationDate,
                                     ConstStr255Param comment) {
  if (item == nullptr) return paramErr;
  // The spec's parent ID serves as the directory and its name as the item's name.
  return FSChangeFinderInfo(item->vRefNum, item->parID, item->name, flags, finderInfo,
                            creationDate, modificationDate, comment);
}

extern "C" OSErr FSpGetFileForkSize(const FSSpec *file, SInt32 *dataLength,
                                    SInt32 *resourceLength) {
  if (file == nullptr) return paramErr;
  CInfoPBRec record{};
  if (const OSErr error = FSpGetCatInfo(file, &record); error != noErr) return error;
  // Folders have no forks; for files, the lengths reported are the logical ones.
  if ((record.hFileInfo.ioFlAttrib & kioFlAttribDirMask) != 0) return notAFileErr;
  if (dataLength != nullptr) *dataLength = record.hFileInfo.ioFlLgLen;
  if (resourceLength != nullptr) *resourceLength = record.hFileInfo.ioFlRLgLen;
  return noErr;
}
