/*
 * Answers the file manager's catalog calls from POSIX state. An item is first located as a
 * canonical path with its lstat status and a triple. FillCatalogRecord or FillCatalogInfo then
 * turns those facts, plus Finder details read from a companion when one may exist, into the
 * classic parameter block or an FSCatalogInfo record. GetCatalogRecord runs LocateItem, builds the
 * triple when LocateItem made none, counts a folder's entries if asked, and writes ioResult before
 * filling. The reference calls resolve paths and compare references byte for byte.
 */
#include "platform/files/catalog.h"

#include "platform/core/clock_count.hpp"
#include "platform/core/lexical_path.hpp"
#include "platform/core/result_codes.h"
#include "platform/files/catalog.hpp"
#include "platform/files/errno_result.hpp"
#include "platform/files/finder_details.hpp"
#include "platform/files/folder_entries.hpp"
#include "platform/files/item_locator.hpp"
#include "platform/files/item_names.hpp"
#include "platform/files/item_status.hpp"
#include "platform/files/open_fork_table.hpp"
#include "platform/files/open_forks.h"
#include "platform/text/mac_roman.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace vigil::files {
namespace {

// The last component of a canonical path, without a copy.
std::string_view NameInPath(std::string_view path) { return path.substr(path.rfind('/') + 1); }

// Values beyond the signed 32-bit fields are pinned at the maximum, so a 3 GiB file reads as
// 2147483647.
SInt32 ClampToSInt32(uint64_t value) {
  return static_cast<SInt32>(std::min<uint64_t>(value, std::numeric_limits<SInt32>::max()));
}

// The folder's entry at a 1-based index in name order.
OSErr EntryAtIndex(const std::string &folder, int index, std::string *name) {
  // Collects every name, then nth_element places the index-th smallest without sorting the rest;
  // {"c", "a", "b"} with index 2 gives "b". Only positive indexes reach here.
  std::vector<std::string> names;
  const OSErr error = ForEachFolderEntry(folder, [&names](const FolderEntry &entry) {
    names.emplace_back(entry.name);
    return true;
  });
  if (error != noErr) return error;
  if (index > static_cast<int>(names.size())) return fnfErr;
  std::nth_element(names.begin(), names.begin() + (index - 1), names.end());
  *name = names[index - 1];
  return noErr;
}

// Finds the item a parameter block names: its path and lstat status. For an
// item inside the folder (not a volume mounted there) the triple follows from
// the block's folder and is made here, saving the lookups of its folder.
OSErr LocateItem(CInfoPBRec *block, std::string *path, struct stat *status, bool *nameOut,
                 std::optional<FSSpec> *knownSpec, std::optional<timespec> *created) {
  // Any nonzero index means the item's name goes back to the caller; GetCatalogRecord copies it
  // into ioNamePtr.
  DirInfo &info = block->dirInfo;
  *nameOut = info.ioFDirIndex != 0;
  // Parent ID 1 holds nothing but the volume's root folder, looked up by name.
  if (info.ioDrDirID == fsRtParID && info.ioFDirIndex == 0 && info.ioNamePtr != nullptr) {
    // The Pascal name's first byte is its length. The root's triple is built here, and
    // VolumeRootPath resolves it to a path and status.
    FSSpec root{};
    root.vRefNum = info.ioVRefNum;
    root.parID = fsRtParID;
    StorePascalName(std::string_view(reinterpret_cast<const char *>(info.ioNamePtr + 1),
                                     info.ioNamePtr[0]),
                    root.name, sizeof root.name);
    return VolumeRootPath(root, path, status);
  }
  std::string folder;
  Volume volume;
  // Resolves the volume reference and directory ID to the folder's path and its Volume, whose
  // device and refNum are used below.
  if (const OSErr error = FolderPathFromID(info.ioVRefNum, info.ioDrDirID, &folder, &volume);
      error != noErr) {
    return error;
  }
  // A negative index, or index 0 with no name or an empty one, names the folder itself. No triple
  // is made here, so the caller derives one from the path.
  if (info.ioFDirIndex < 0 ||
      (info.ioFDirIndex == 0 && (info.ioNamePtr == nullptr || info.ioNamePtr[0] == 0))) {
    *path = folder;
    return ItemStatus(folder, status);
  }
  OSErr result = noErr;
  if (info.ioFDirIndex > 0) {
    std::string name;
    if (const OSErr error = EntryAtIndex(folder, info.ioFDirIndex, &name); error != noErr) {
      return error;
    }
    *path = folder == "/" ? "/" + name : folder + "/" + name;
    result = ItemStatus(*path, status);
  } else {
    // The name as it stands first, with its creation time in the same call;
    // shortened names and errors go the long way.
    const std::string posixName = PosixNameFromPlatform(PascalBytes(info.ioNamePtr));
    timespec birth{};
    // The quick lookup is used only for a name that can be a single POSIX component: no slash or
    // NUL, and not "." or "..". It also needs the status call to succeed.
    if (posixName.find_first_of(std::string_view("/\0", 2)) == std::string::npos &&
        posixName != "." && posixName != ".." &&
        ItemStatusAndCreation(JoinPath(folder, posixName), status, &birth) == noErr) {
      *path = JoinPath(folder, posixName);
      *created = birth;
    } else {
      result = PathInFolder(folder, info.ioNamePtr, path, status);
    }
  }
  // The triple is built here only when the item lies on the volume's own device; otherwise
  // knownSpec stays empty. A directory ID of 0 is stored as fsRtDirID.
  if (result == noErr && status->st_dev == volume.device) {
    FSSpec fileSpec{};
    fileSpec.vRefNum = volume.refNum;
    fileSpec.parID = info.ioDrDirID == 0 ? fsRtDirID : info.ioDrDirID;
    StorePascalName(PlatformNameFromPosix(LastPathComponent(*path), status->st_ino), fileSpec.name,
                    sizeof fileSpec.name);
    *knownSpec = fileSpec;
  }
  return result;
}

// A folder's directory ID: the one its finder knew, else found from its path.
OSErr FolderIDOf(const vigil::files::CatalogFacts &facts, SInt32 *dirID) {
  if (facts.folderID) {
    *dirID = *facts.folderID;
    return noErr;
  }
  return vigil::files::FolderIDFromPath(facts.path, facts.status, dirID);
}

}  // namespace

UInt32 RecentClockCount::Of(time_t seconds) {
  // known_ tells a first call apart from a cached 0 seconds; any different second replaces the
  // single cached value.
  if (!known_ || seconds != seconds_) {
    seconds_ = seconds;
    count_ = ClockCountFromUnix(seconds);
    known_ = true;
  }
  return count_;
}

UTCDateTime UTCDateTimeFromTimespec(const timespec &when) {
  // Shifts the Unix epoch to 1904 and clamps earlier instants to 0, then splits the seconds into a
  // 16-bit high part and a 32-bit low part. The fraction is nanoseconds in 65536ths: (500000000 <<
  // 16) / 1000000000 = 32768.
  const int64_t seconds = std::max<int64_t>(0, when.tv_sec + kSecondsFrom1904To1970);
  UTCDateTime out{};
  out.highSeconds = static_cast<UInt16>(seconds >> 32);
  out.lowSeconds = static_cast<UInt32>(seconds);
  out.fraction = static_cast<UInt16>((static_cast<uint64_t>(when.tv_nsec) << 16) / 1'000'000'000);
  return out;
}

OSErr GetCatalogRecord(CInfoPBRec *block, ItemCount count) {
  if (block == nullptr) return paramErr;
  std::string path;
  struct stat status {};
  bool nameOut = false;
  std::optional<FSSpec> knownSpec;
  std::optional<timespec> birth;
  OSErr result = LocateItem(block, &path, &status, &nameOut, &knownSpec, &birth);

  // The triple from LocateItem is used when one was made; otherwise it is derived from the path,
  // but only after a successful lookup.
  FSSpec fileSpec{};
  if (knownSpec) {
    fileSpec = *knownSpec;
  } else if (result == noErr) {
    result = SpecFromCanonicalPath(path, &fileSpec);
  }
  UInt32 entries = 0;
  // Only folders are counted, and only for kRead. With kSkip, entries stays 0 and is passed on as
  // a known count, so FillCatalogRecord does not count either.
  if (result == noErr && S_ISDIR(status.st_mode) && count == ItemCount::kRead) {
    result = CountFolderEntries(path, &entries);
  }
  // ioResult carries any failure so far, including LocateItem's, and the block is left unfilled.
  block->dirInfo.ioResult = result;
  if (result != noErr) return result;

  if (nameOut && block->dirInfo.ioNamePtr != nullptr) {
    std::memcpy(block->dirInfo.ioNamePtr, fileSpec.name, fileSpec.name[0] + 1u);
  }
  CatalogFacts facts{path, status, fileSpec};
  facts.created = birth;
  facts.entries = entries;
  return FillCatalogRecord(block, facts);
}

OSErr FillCatalogRecord(CInfoPBRec *block, const CatalogFacts &facts) {
  block->dirInfo.ioResult = noErr;
  const std::string &path = facts.path;
  const struct stat &status = facts.status;
  const FSSpec &fileSpec = facts.fileSpec;
  UInt32 entries = facts.entries.value_or(0);
  // Uncounted folders are counted here; one that cannot be read counts none.
  if (!facts.entries && S_ISDIR(status.st_mode) && CountFolderEntries(path, &entries) != noErr) {
    entries = 0;
  }
  // Without a possible companion, default details are used and nothing is read from disk for them.
  const FinderDetails details = facts.mayHaveCompanion ? ReadFinderDetails(path) : FinderDetails{};
  const auto clockCount = [&facts](time_t seconds) {
    return facts.recentClock != nullptr ? facts.recentClock->Of(seconds)
                                        : ClockCountFromUnix(seconds);
  };
  const UInt32 modified = clockCount(status.st_mtim.tv_sec);
  // Most items were last written in the second they were made: one conversion.
  const time_t createdSeconds = (facts.created ? *facts.created : CreationTime(path, status)).tv_sec;
  // Priority is the companion's creation date, then the modified count when creation and
  // modification fall in the same second, then a fresh conversion. An item made and written at
  // 12:00:05 gets the same count for both.
  const UInt32 created = details.creationDate.value_or(
      createdSeconds == status.st_mtim.tv_sec ? modified : clockCount(createdSeconds));
  // Flags implied by the name and status are ORed onto whatever the companion holds, in both views
  // below.
  const UInt16 finderFlags = ImpliedFinderFlags(NameInPath(path), status);
  SInt8 attributes = IsLocked(status) ? kioFlAttribLockedMask : 0;
  // Openness is looked up by device and inode rather than by path, and it sets both open bits.
  if (IsItemOpen({status.st_dev, status.st_ino})) {
    attributes = static_cast<SInt8>(attributes | kioFlAttribFileOpenMask | kioFlAttribDataOpenMask);
  }

  if (S_ISDIR(status.st_mode)) {
    DirInfo &info = block->dirInfo;
    attributes |= kioFlAttribDirMask;
    SInt32 dirID = 0;
    // A failed directory-ID lookup ends the fill before any folder field is written, with its
    // error in ioResult.
    if (const OSErr error = FolderIDOf(facts, &dirID); error != noErr) {
      info.ioResult = error;
      return error;
    }
    if (facts.mayHaveCompanion) {
      FinderInfoToHost(details.finderInfo, true, &info.ioDrUsrWds, &info.ioDrFndrInfo);
    } else {
      info.ioDrUsrWds = DInfo{};
      info.ioDrFndrInfo = DXInfo{};
    }
    info.ioDrUsrWds.frFlags |= finderFlags;
    info.ioDrDirID = dirID;
    // A 16-bit count cannot hold a large folder's size: it stops at its maximum,
    // and the full count travels in ioItemCount.
    info.ioDrNmFls = static_cast<UInt16>(std::min<UInt32>(entries, 0xFFFF));
    // Example: a folder of 70000 entries reports 65535 in ioDrNmFls and 70000 in ioItemCount.
    info.ioItemCount = entries;
    info.ioDrCrDat = created;
    info.ioDrMdDat = modified;
    info.ioDrBkDat = details.backupDate.value_or(0);
    info.ioDrParID = fileSpec.parID;
  } else {
    HFileInfo &info = block->hFileInfo;
    if (facts.mayHaveCompanion) {
      FinderInfoToHost(details.finderInfo, false, &info.ioFlFndrInfo, &info.ioFlXFndrInfo);
    } else {
      info.ioFlFndrInfo = FInfo{};
      info.ioFlXFndrInfo = FXInfo{};
    }
    info.ioFlFndrInfo.fdFlags |= finderFlags;
    // A file's number is its inode cut to 32 bits and reinterpreted as signed.
    info.ioDirID = static_cast<SInt32>(static_cast<UInt32>(status.st_ino));
    info.ioFlStBlk = 0;
    info.ioFlLgLen = ClampToSInt32(static_cast<uint64_t>(status.st_size));
    info.ioFlPyLen = ClampToSInt32(static_cast<uint64_t>(status.st_blocks) * 512);
    info.ioFlRStBlk = 0;
    // The resource fork's size comes from the companion, and its physical length is reported equal
    // to its logical one.
    info.ioFlRLgLen = ClampToSInt32(details.resourceForkLength);
    info.ioFlRPyLen = info.ioFlRLgLen;
    info.ioFlCrDat = created;
    info.ioFlMdDat = modified;
    info.ioFlBkDat = details.backupDate.value_or(0);
    info.ioFlParID = fileSpec.parID;
    info.ioFlClpSiz = 0;
    info.ioItemCount = 0;
  }
  block->dirInfo.ioFlAttrib = attributes;
  block->dirInfo.ioModTimeNanoseconds = Nanoseconds(status.st_mtim);
  return noErr;
}

}  // namespace vigil::files

using namespace vigil::files;

extern "C" OSErr PBGetCatInfoSync(CInfoPBPtr paramBlock) {
  return GetCatalogRecord(paramBlock, ItemCount::kRead);
}

extern "C" OSErr FSGetCatalogInfo(const FSRef *ref, FSCatalogInfoBitmap whichInfo,
                                  FSCatalogInfo *catalogInfo, HFSUniStr255 *outName,
                                  FSSpec *fsSpec, FSRef *parentRef) {
  std::string path;
  struct stat status {};
  if (const OSErr error = PathFromRef(ref, &path, &status); error != noErr) return error;

  FSSpec fileSpec{};
  if (const OSErr error = SpecFromCanonicalPath(path, &fileSpec); error != noErr) return error;
  if (fsSpec != nullptr) *fsSpec = fileSpec;

  if (outName != nullptr) {
    std::string name = vigil::LastPathComponent(path);
    // A volume's root takes the volume name from its triple, converted from Mac Roman, rather than
    // the last path component. A name that fails UTF-16 conversion comes out empty, and longer
    // ones are cut to 255 units.
    if (fileSpec.parID == fsRtParID) name = vigil::text::MacRomanToUtf8(PascalBytes(fileSpec.name));
    const auto utf16 = vigil::text::Utf8ToUtf16(name).value_or(std::u16string());
    outName->length = static_cast<UInt16>(std::min<size_t>(utf16.size(), 255));
    std::copy_n(utf16.begin(), outName->length, outName->unicode);
  }

  if (parentRef != nullptr) {
    if (fileSpec.parID == fsRtParID) {
      std::memset(parentRef, 0, sizeof *parentRef);  // a volume's root has no parent
    } else if (const OSErr error = RefFromPath(vigil::FolderOfPath(path), parentRef);
               error != noErr) {
      return error;
    }
  }

  // Name, triple and parent are already written when the record is not wanted, so a caller may ask
  // for those alone.
  if (catalogInfo == nullptr || whichInfo == kFSCatInfoNone) return noErr;
  return FillCatalogInfo(whichInfo, catalogInfo, CatalogFacts{path, status, fileSpec});
}

OSErr vigil::files::FillCatalogInfo(FSCatalogInfoBitmap whichInfo, FSCatalogInfo *catalogInfo,
                                    const CatalogFacts &facts) {
  const std::string &path = facts.path;
  const struct stat &status = facts.status;
  const FSSpec &fileSpec = facts.fileSpec;
  // Built in a local and copied out only at the end, so a failing step leaves catalogInfo
  // untouched.
  FSCatalogInfo info{};
  const bool isFolder = S_ISDIR(status.st_mode);
  info.nodeFlags = static_cast<UInt16>((isFolder ? kFSNodeIsDirectoryMask : 0) |
                                       (IsLocked(status) ? kFSNodeLockedMask : 0));
  info.volume = fileSpec.vRefNum;
  info.parentDirID = static_cast<UInt32>(fileSpec.parID);
  if (isFolder) {
    SInt32 dirID = 0;
    if (const OSErr error = FolderIDOf(facts, &dirID); error != noErr) {
      return error;
    }
    info.nodeID = static_cast<UInt32>(dirID);
  } else {
    info.nodeID = static_cast<UInt32>(status.st_ino);
  }
  const FinderDetails details = facts.mayHaveCompanion ? ReadFinderDetails(path) : FinderDetails{};
  // Creation date priority: the companion's date, then one the caller already read, then
  // CreationTime on the path.
  info.createDate = UTCDateTimeFromTimespec(
      details.creationDate ? timespec{vigil::UnixFromClockCount(*details.creationDate), 0}
      : facts.created      ? *facts.created
                           : CreationTime(path, status));
  if (details.backupDate) {
    info.backupDate = UTCDateTimeFromTimespec(timespec{vigil::UnixFromClockCount(*details.backupDate), 0});
  }
  info.contentModDate = UTCDateTimeFromTimespec(status.st_mtim);
  info.attributeModDate = UTCDateTimeFromTimespec(status.st_ctim);
  info.accessDate = UTCDateTimeFromTimespec(status.st_atim);
  info.permissions[0] = status.st_uid;
  info.permissions[1] = status.st_gid;
  info.permissions[2] = status.st_mode;
  FinderInfoToHost(details.finderInfo, isFolder, info.finderInfo, info.extFinderInfo);
  // Finder flags sit at bytes 8-9 of both the file and the folder form.
  UInt16 finderFlags = 0;
  // memcpy reads and writes the flags in host order without assuming the byte array is aligned.
  std::memcpy(&finderFlags, info.finderInfo + 8, sizeof finderFlags);
  finderFlags |= ImpliedFinderFlags(NameInPath(path), status);
  std::memcpy(info.finderInfo + 8, &finderFlags, sizeof finderFlags);
  // The entry count is taken, or read from disk, only for folders that ask for kFSCatInfoValence;
  // a failed read fails the whole call.
  if (isFolder && (whichInfo & kFSCatInfoValence) != 0) {
    if (facts.entries) {
      info.valence = *facts.entries;
    } else if (const OSErr error = CountFolderEntries(path, &info.valence); error != noErr) {
      return error;
    }
  }
  if (!isFolder) {
    info.dataLogicalSize = static_cast<UInt64>(status.st_size);
    info.dataPhysicalSize = static_cast<UInt64>(status.st_blocks) * 512;
    info.rsrcLogicalSize = details.resourceForkLength;
    info.rsrcPhysicalSize = details.resourceForkLength;
  }
  *catalogInfo = info;
  return noErr;
}

extern "C" OSErr FSpMakeFSRef(const FSSpec *source, FSRef *newRef) {
  if (source == nullptr || newRef == nullptr) return paramErr;
  std::string path;
  struct stat status {};
  if (const OSErr error = PathFromSpec(source, &path, &status); error != noErr) return error;
  return RefFromCanonicalPath(path, status, newRef);
}

extern "C" OSStatus FSPathMakeRef(const UInt8 *path, FSRef *ref, Boolean *isDirectory) {
  if (path == nullptr || ref == nullptr) return paramErr;
  struct stat status {};
  const OSErr error = RefFromPath(reinterpret_cast<const char *>(path), ref, &status);
  if (error == noErr && isDirectory != nullptr) *isDirectory = S_ISDIR(status.st_mode);
  return error;
}

extern "C" OSStatus FSRefMakePath(const FSRef *ref, UInt8 *path, UInt32 maxPathSize) {
  if (path == nullptr || maxPathSize == 0) return paramErr;
  std::string found;
  if (const OSErr error = PathFromRef(ref, &found); error != noErr) return error;
  // One byte must stay free for the terminator, so a 10-byte path needs maxPathSize of at least
  // 11.
  if (found.size() >= maxPathSize) return pathTooLongErr;
  std::memcpy(path, found.c_str(), found.size() + 1);
  return noErr;
}

extern "C" OSErr FSCompareFSRefs(const FSRef *ref1, const FSRef *ref2) {
  if (ref1 == nullptr || ref2 == nullptr) return paramErr;
  std::string path1, path2;
  // Both references must resolve first, so an unresolvable one reports its lookup error rather
  // than diffRefErr. Equality then means byte equality of the whole references.
  if (const OSErr error = PathFromRef(ref1, &path1); error != noErr) return error;
  if (const OSErr error = PathFromRef(ref2, &path2); error != noErr) return error;
  if (std::memcmp(ref1, ref2, sizeof *ref1) != 0) return diffRefErr;
  return noErr;
}
