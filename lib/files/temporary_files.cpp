/*
 * Temporary files are named by counting up from a clock value until a creation succeeds, in the
 * temporary-items folder that FindFolder gives (made when missing). CreateTempFileOnVolume probes
 * each name with FSMakeFSSpec before creating it through CreateResourceFile, whereas
 * HCreateTempFile relies on HCreate answering dupFNErr; FSpCreateTempFile and FSCreateTempFile
 * wrap HCreateTempFile and turn its result into a triple and then a reference. Clearing walks the
 * folder by index and deletes matching files. Folder creation falls back to FolderID to read the
 * ID of a folder that exists already.
 */
#include "lib/files/temporary_files.h"

#include "lib/events/process_utilities.h"
#include "lib/files/resource_files.hpp"
#include "lib/text/text_search.h"
#include "platform/core/clock.h"
#include "platform/core/four_char_code.h"
#include "platform/events/processes.h"
#include "platform/files/catalog.h"
#include "platform/files/item_changes.h"
#include "platform/files/item_creation.h"
#include "platform/files/item_names.hpp"
#include "platform/files/standard_folders.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

constexpr OSType kTempFileType = VIGIL_FOUR_CHAR_CODE('T', 'e', 'm', 'p');
// Names tried before giving up: far more than can be taken by chance.
constexpr UInt32 kNameTries = 100000;

// A creator of 0 stands for this process's own, read through GetProcessCreator.
OSErr CreatorOrOwn(OSType creator, OSType *out) {
  if (creator != 0) {
    *out = creator;
    return noErr;
  }
  const ProcessSerialNumber self{0, kCurrentProcess};
  return GetProcessCreator(&self, out);
}

// Most significant byte first: 'ABCD' gives "ABCD".
std::string CreatorText(OSType creator) {
  return {static_cast<char>(creator >> 24), static_cast<char>(creator >> 16),
          static_cast<char>(creator >> 8), static_cast<char>(creator)};
}

// The directory ID of the folder of that name in a folder; dirNFErr for a file.
OSErr FolderID(SInt16 vRefNum, SInt32 parentDirID, ConstStr255Param name, SInt32 *dirID) {
  Str255 copy{};
  // Copied into a writable buffer because ioNamePtr is not const; a null name leaves the copy
  // empty.
  if (name != nullptr) std::copy_n(name, name[0] + 1, copy);
  CInfoPBRec record{};
  record.dirInfo.ioVRefNum = vRefNum;
  record.dirInfo.ioDrDirID = parentDirID;
  record.dirInfo.ioNamePtr = copy;
  if (const OSErr error = PBGetCatInfoSync(&record); error != noErr) return error;
  // The name exists but is a file.
  if ((record.dirInfo.ioFlAttrib & kioFlAttribDirMask) == 0) return dirNFErr;
  *dirID = record.dirInfo.ioDrDirID;
  return noErr;
}

OSErr FindTemporaryFolder(SInt16 vRefNum, SInt16 *volume, SInt32 *dirID) {
  // kCreateFolder makes the folder when it is missing.
  return FindFolder(vRefNum, kTemporaryFolderType, kCreateFolder, volume, dirID);
}

}  // namespace

extern "C" OSErr CreateTempFileOnVolume(SInt16 vRefNum, OSType creator, FSSpec *outFile) {
  if (outFile == nullptr) return paramErr;
  SInt16 volume = 0;
  SInt32 folder = 0;
  if (const OSErr error = FindTemporaryFolder(vRefNum, &volume, &folder); error != noErr) return error;
  if (const OSErr error = CreatorOrOwn(creator, &creator); error != noErr) return error;
  UInt32 number = 0;
  GetDateTime(&number);
  for (UInt32 tries = 0; tries < kNameTries; ++tries, ++number) {
    char digits[9];
    // Eight upper-case hexadecimal digits plus the terminator fit in nine bytes; the number wraps
    // past 0xFFFFFFFF.
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(number));
    Str255 name{};
    vigil::files::StorePascalName(CreatorText(creator) + "-Temp-" + digits, name, sizeof name);
    FSSpec file{};
    const OSErr made = FSMakeFSSpec(volume, folder, name, &file);
    // FSMakeFSSpec succeeding means something holds the name; only fnfErr marks a free one, and
    // any other error ends the search.
    if (made == noErr) continue;  // taken
    if (made != fnfErr) return made;
    const OSErr result = vigil::files::CreateResourceFile(&file, creator, kTempFileType);
    // Another creator took the name between the probe and the creation: the next number is tried.
    if (result == dupFNErr) continue;
    if (result == noErr) *outFile = file;
    return result;
  }
  // All kNameTries numbers were taken.
  return dupFNErr;
}

extern "C" OSErr DeleteAllTempFilesOnVolume(SInt16 vRefNum, OSType creator) {
  SInt16 volume = 0;
  SInt32 folder = 0;
  if (const OSErr error = FindTemporaryFolder(vRefNum, &volume, &folder); error != noErr) return error;
  if (const OSErr error = CreatorOrOwn(creator, &creator); error != noErr) return error;
  const std::string prefix = CreatorText(creator);
  // After a deletion the next item takes the freed index: it is examined
  // without moving on, so that no file is skipped.
  for (SInt16 index = 1;;) {
    Str255 name{};
    CInfoPBRec record{};
    record.hFileInfo.ioVRefNum = volume;
    record.hFileInfo.ioDirID = folder;
    record.hFileInfo.ioFDirIndex = index;
    record.hFileInfo.ioNamePtr = name;
    // Any error, the end of the listing included, ends the clearing with noErr.
    if (PBGetCatInfoSync(&record) != noErr) return noErr;
    const bool isFile = (record.hFileInfo.ioFlAttrib & kioFlAttribDirMask) == 0;
    // At least four characters are needed for the four-character prefix; folders and files that
    // cannot be deleted stay, and the index moves past them.
    if (isFile && name[0] > 3 &&
        TextBeginsWith(reinterpret_cast<const char *>(name + 1), name[0], prefix.data(), 4, 1) != nullptr &&
        HDelete(volume, folder, name) == noErr) {
      continue;
    }
    // Stops before the index would overflow.
    if (index == INT16_MAX) return noErr;
    ++index;
  }
}

extern "C" OSErr HCreateTempFile(SInt16 vRefNum, SInt32 dirID, ConstStr255Param prefix,
                                 UInt32 flags, SInt16 *outVRefNum, SInt32 *outDirID,
                                 StringPtr outName) {
  if ((flags & kHCreateTempFileReservedFlag) != 0 || outVRefNum == nullptr || outDirID == nullptr ||
      outName == nullptr) {
    return paramErr;
  }
  SInt16 volume = 0;
  SInt32 folder = 0;
  // The given volume's temporary folder, else the system disk's, else the caller's own folder.
  if (FindTemporaryFolder(vRefNum, &volume, &folder) != noErr &&
      FindTemporaryFolder(kOnSystemDisk, &volume, &folder) != noErr) {
    volume = vRefNum;
    folder = dirID;
  }
  std::string base = "temp-";
  if (prefix != nullptr && prefix[0] > 0) {
    // The name must fit a triple whole (63 bytes), or its number would be cut
    // off and every try would land on the same shortened name: the prefix
    // leaves room for "-temp-" and a count of up to ten digits.
    constexpr size_t kLongestPrefix = (sizeof(FSSpec{}.name) - 1) - 6 - 10;
    const size_t length = std::min<size_t>(prefix[0], kLongestPrefix);
    // With prefix "log" the base is "log-temp-".
    base = std::string(reinterpret_cast<const char *>(prefix + 1), length) + "-" + base;
  }
  UInt32 number = TickCount();
  for (UInt32 tries = 0; tries < kNameTries; ++tries, ++number) {
    Str255 name{};
    // A UInt32 count gives at most ten digits, such as "log-temp-4294967295".
    vigil::files::StorePascalName(base + std::to_string(number), name, sizeof name);
    // HCreate fails with dupFNErr on any existing name, so nothing already there is opened or
    // followed.
    const OSErr result = HCreate(volume, folder, name, 0, 0);
    if (result == dupFNErr) continue;
    if (result != noErr) return result;
    *outVRefNum = volume;
    *outDirID = folder;
    // Copies the length byte and the characters.
    std::copy_n(name, name[0] + 1, outName);
    return noErr;
  }
  return dupFNErr;
}

extern "C" OSErr FSpCreateTempFile(SInt16 vRefNum, SInt32 dirID, ConstStr255Param prefix,
                                   UInt32 flags, FSSpec *outFile) {
  if (outFile == nullptr) return paramErr;
  SInt16 volume = 0;
  SInt32 folder = 0;
  Str255 name{};
  // The name comes back into a full Str255 local before the triple is made.
  if (const OSErr error = HCreateTempFile(vRefNum, dirID, prefix, flags, &volume, &folder, name);
      error != noErr) {
    return error;
  }
  // The triple's fields are not aligned for the out-parameters above, and a
  // name longer than a triple holds takes the platform's short form.
  return FSMakeFSSpec(volume, folder, name, outFile);
}

extern "C" OSErr FSCreateTempFile(SInt16 vRefNum, SInt32 dirID, ConstStr255Param prefix,
                                  UInt32 flags, FSRef *outRef) {
  if (outRef == nullptr) return paramErr;
  FSSpec file{};
  if (const OSErr error = FSpCreateTempFile(vRefNum, dirID, prefix, flags, &file); error != noErr) {
    return error;
  }
  // The file exists by now, so the triple converts to a reference.
  return FSpMakeFSRef(&file, outRef);
}

extern "C" OSErr FSCreateFolder(SInt16 vRefNum, SInt32 parentDirID, ConstStr255Param name,
                                SInt32 *outDirID) {
  SInt32 created = 0;
  const OSErr result = DirCreate(vRefNum, parentDirID, name, &created);
  if (result == dupFNErr) {
    // Without outDirID a taken name answers noErr at once; with it, FolderID gives the folder's
    // ID, or dirNFErr when a file holds the name.
    return outDirID != nullptr ? FolderID(vRefNum, parentDirID, name, outDirID) : OSErr{noErr};
  }
  if (result == noErr && outDirID != nullptr) *outDirID = created;
  return result;
}

extern "C" OSErr FSCreateSubFolders(SInt16 vRefNum, SInt32 parentDirID, SInt32 *outDirID,
                                    UInt32 count, ...) {
  va_list names;
  va_start(names, count);
  SInt32 folder = parentDirID;
  OSErr result = noErr;
  // Stops at the first error, leaving the folders made so far in place.
  for (UInt32 i = 0; i < count && result == noErr; ++i) {
    const auto *name = va_arg(names, const unsigned char *);
    SInt32 inner = 0;
    if (FSCreateFolder(vRefNum, folder, name, &inner) != noErr) {
      // Any failure, not only an existing name, is settled by whether a folder of that name can be
      // found.
      result = FolderID(vRefNum, folder, name, &inner);
    }
    // The next name is made inside this folder.
    folder = inner;
  }
  va_end(names);
  if (result == noErr && outDirID != nullptr) *outDirID = folder;
  return result;
}

extern "C" OSErr FSMakeFolderFSSpec(SInt16 vRefNum, SInt32 dirID, FSSpec *outFolder) {
  if (outFolder == nullptr) return paramErr;
  Str255 name{};
  CInfoPBRec record{};
  record.dirInfo.ioVRefNum = vRefNum;
  record.dirInfo.ioDrDirID = dirID;
  // A negative index asks about the folder dirID itself, and its name is written into name.
  record.dirInfo.ioFDirIndex = -1;
  record.dirInfo.ioNamePtr = name;
  if (const OSErr error = PBGetCatInfoSync(&record); error != noErr) return error;
  // The parent's ID together with the name makes the folder's triple.
  return FSMakeFSSpec(vRefNum, record.dirInfo.ioDrParID, name, outFolder);
}
