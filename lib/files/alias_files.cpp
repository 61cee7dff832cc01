/*
 * Creates alias files, each a resource file that holds the target's alias record as 'alis' 0 and
 * has the alias bit set in its Finder flags, and also makes alias records and resolves them
 * without user interface. Each creator first builds the record into an AliasFileWork, then creates
 * and opens the resource file, arms work.deleteFile, adds the record with AddAliasRecord, closes
 * through work.Close and sets done only after every step succeeded. On any early return the
 * destructor disposes a record that never reached the file, closes a still-open file and deletes a
 * created one. Names of 32 bytes or more go through CreateByReference, which takes 16-bit names
 * and sets the alias bit in the catalog information given at creation.
 */
#include "lib/files/alias_files.h"

#include "lib/files/fork_copying.h"
#include "lib/resources/resource_files_compat.h"
#include "platform/core/four_char_code.h"
#include "platform/core/gestalt.h"
#include "platform/files/alias_matching.h"
#include "platform/files/catalog.h"
#include "platform/files/catalog_changes.h"
#include "platform/files/item_changes.h"
#include "platform/memory/handles.h"
#include "platform/resources/resources.h"
#include "platform/text/mac_roman.hpp"

#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr ResType kAliasType = VIGIL_FOUR_CHAR_CODE('a', 'l', 'i', 's');
// The alias bit of the Finder flags: the reference and H paths or it into the target's flags,
// while FSpCreateFinderAliasFile assigns it alone.
constexpr UInt16 kAliasFlag = 0x8000;
// Pascal names of this many bytes or more send HCreateFinderAliasFile down the reference route, so
// a 40-byte name goes there and a 5-byte one does not.
constexpr size_t kLongName = 32;
constexpr ScriptCode kSystemScript = -1;
// The most UTF-16 units accepted in a CFString name; 256 units gives kLibSizeErr before any file
// is made.
constexpr UniCharCount kMaxNameUnits = 255;
const unsigned char kNoName[1] = {0};

// Finder flags sit at the same place in the Finder information of files and
// folders (bytes 8 and 9).
UInt16 FlagsOf(const UInt8 *finderInfo) {
  // Copying the bytes rather than casting the pointer keeps the read valid whatever the alignment
  // of the Finder information array.
  UInt16 flags = 0;
  std::memcpy(&flags, finderInfo + 8, sizeof flags);
  return flags;
}

void SetFlags(UInt8 *finderInfo, UInt16 flags) { std::memcpy(finderInfo + 8, &flags, sizeof flags); }

// Adds the alias record as 'alis' 0 to an open resource file, which then owns
// it (*alias becomes null); answers the add's error.
OSErr AddAliasRecord(SInt16 refNum, AliasHandle *alias) {
  // Makes refNum current so that AddResource puts the record in the new file and not in whichever
  // resource file was current before.
  UseResFile(refNum);
  const auto record = reinterpret_cast<Handle>(*alias);
  // On failure *alias is left as it was, so the handle stays with AliasFileWork, which disposes
  // it.
  AddResource(record, kAliasType, 0, kNoName);
  if (const OSErr error = ResError(); error != noErr) return error;
  *alias = nullptr;
  // The resource map now holds the record; *alias was cleared first so that the destructor does
  // not dispose a handle the file owns.
  ReleaseResource(record);
  return noErr;
}

// What the alias routines hold while they work, undone on the way out: the
// alias record not yet handed to the file, the open resource file, and the new
// file itself unless the work was completed.
class AliasFileWork {
 public:
  // Undoes in reverse order of taking; deleteFile stays empty until a file exists, so a failure
  // before creation deletes nothing.
  ~AliasFileWork() {
    if (alias != nullptr) DisposeHandle(reinterpret_cast<Handle>(alias));
    if (refNum != -1) CloseResFile(refNum);
    if (!done && deleteFile) deleteFile();
  }
  // Closes the resource file, writing it; answers the close's error.
  OSErr Close() {
    // Setting refNum to -1 keeps the destructor from closing the file a second time.
    CloseResFile(refNum);
    refNum = -1;
    return ResError();
  }

  AliasHandle alias = nullptr;
  // -1 means no resource file is open.
  SInt16 refNum = -1;
  // Set by the caller only after the last step succeeded; while it is false the destructor deletes
  // the file.
  bool done = false;
  // Armed right after creation and bound to that one file.
  std::function<void()> deleteFile;
};

// A Pascal string of the platform's character set as 16-bit text.
std::vector<UniChar> UnicodeOf(ConstStr255Param name) {
  std::vector<UniChar> units;
  // Index 0 holds the length, so a name of n bytes gives n units, one per byte.
  for (int i = 1; i <= name[0]; ++i) {
    units.push_back(static_cast<UniChar>(vigil::text::MacRomanToUnicode(name[i])));
  }
  return units;
}

// Creates the alias file by reference, given the folder and the target's
// Finder information and alias record.
OSErr CreateByReference(const FSRef &folder, const UniChar *name, UniCharCount length,
                        FSCatalogInfo info, AliasFileWork &work, FSRef *aliasFile) {
  // info is a copy, so adding the alias bit here leaves the caller's catalog information
  // unchanged, and the flag is in place from creation.
  SetFlags(info.finderInfo, FlagsOf(info.finderInfo) | kAliasFlag);
  OSErr error = FSCreateResFileCompat(&folder, length, name, kFSCatInfoFinderInfo, &info,
                                      aliasFile, nullptr);
  if (error != noErr) return error;
  // Captured by value because callers declare work before aliasFile, so their aliasFile is
  // destroyed before the destructor would use it.
  work.deleteFile = [ref = *aliasFile] { FSDeleteObject(&ref); };
  if ((error = FSOpenResFileCompat(aliasFile, fsRdWrPerm, &work.refNum)) != noErr) return error;
  if ((error = AddAliasRecord(work.refNum, &work.alias)) != noErr) return error;
  return work.Close();
}

OSErr HCreateByReference(SInt16 targetVRefNum, SInt32 targetDirID, ConstStr255Param targetName,
                         SInt16 aliasVRefNum, SInt32 aliasDirID, ConstStr255Param aliasName) {
  FSSpec targetSpec{};
  // A failing FSMakeFSSpec skips FSpMakeFSRef, and its error is returned.
  OSErr error = FSMakeFSSpec(targetVRefNum, targetDirID, targetName, &targetSpec);
  FSRef target{};
  if (error == noErr) error = FSpMakeFSRef(&targetSpec, &target);
  if (error != noErr) return error;
  FSCatalogInfo info{};
  // Only the Finder information is read; it becomes the alias file's own, with the alias bit
  // added.
  if ((error = FSGetCatalogInfo(&target, kFSCatInfoFinderInfo, &info, nullptr, nullptr,
                                nullptr)) != noErr) {
    return error;
  }
  AliasFileWork work;
  // The record is made through FSNewAliasCompat, which falls back to an FSSpec-based record when
  // the Alias Manager lacks reference support.
  if ((error = FSNewAliasCompat(nullptr, &target, &work.alias)) != noErr) return error;
  FSSpec folderSpec{};
  FSRef folder{};
  error = FSMakeFSSpec(aliasVRefNum, aliasDirID, nullptr, &folderSpec);
  if (error == noErr) error = FSpMakeFSRef(&folderSpec, &folder);
  if (error != noErr) return error;
  // The vector must live through the call, since only its data pointer and size are passed on.
  const std::vector<UniChar> name = UnicodeOf(aliasName);
  FSRef aliasFile{};
  error = CreateByReference(folder, name.data(), name.size(), info, work, &aliasFile);
  work.done = error == noErr;
  return error;
}

}  // namespace

extern "C" {

Boolean HasAliasManagerHFSPlusSupport(void) {
  SInt32 response = 0;
  // Tests the supports-FS-calls bit of the Alias Manager attributes; a failing Gestalt answers
  // false.
  return Gestalt(gestaltAliasMgrAttr, &response) == noErr &&
         (response & (1 << gestaltAliasMgrSupportsFSCalls)) != 0;
}

OSErr FSNewAliasCompat(const FSRef *start, const FSRef *target, AliasHandle *outAlias) {
  if (target == nullptr || outAlias == nullptr) return paramErr;
  if (HasAliasManagerHFSPlusSupport()) return FSNewAlias(start, target, outAlias);
  FSSpec startSpec{};
  FSSpec targetSpec{};
  if (start != nullptr) {
    // With kFSCatInfoNone only the FSSpec output is filled, which is all the older NewAlias takes.
    if (const OSErr error =
            FSGetCatalogInfo(start, kFSCatInfoNone, nullptr, nullptr, &startSpec, nullptr);
        error != noErr) {
      return error;
    }
  }
  if (const OSErr error =
          FSGetCatalogInfo(target, kFSCatInfoNone, nullptr, nullptr, &targetSpec, nullptr);
      error != noErr) {
    return error;
  }
  return NewAlias(start != nullptr ? &startSpec : nullptr, &targetSpec, outAlias);
}

OSErr HCreateFinderAliasFile(SInt16 targetVRefNum, SInt32 targetDirID,
                             ConstStr255Param targetName, SInt16 aliasVRefNum,
                             SInt32 aliasDirID, ConstStr255Param aliasName) {
  if (aliasName == nullptr) return paramErr;
  // aliasName must be present because its length byte is read; a null targetName skips its test.
  // For example, a 10-byte target with a 40-byte alias name goes by reference.
  if ((targetName != nullptr && targetName[0] >= kLongName) || aliasName[0] >= kLongName) {
    if (!HasHFSPlusAPIs()) return errFSNameTooLong;
    return HCreateByReference(targetVRefNum, targetDirID, targetName, aliasVRefNum, aliasDirID,
                              aliasName);
  }
  FInfo info{};
  // The target's FInfo is read first, so a missing target returns here before anything is created.
  OSErr error = HGetFInfo(targetVRefNum, targetDirID, targetName, &info);
  if (error != noErr) return error;
  FSSpec targetSpec{};
  AliasFileWork work;
  if ((error = FSMakeFSSpec(targetVRefNum, targetDirID, targetName, &targetSpec)) != noErr ||
      (error = NewAlias(nullptr, &targetSpec, &work.alias)) != noErr) {
    return error;
  }
  // Errors come back through ResError, and deleteFile is armed only after creation succeeds, so a
  // failed create removes nothing that was already there.
  HCreateResFile(aliasVRefNum, aliasDirID, aliasName);
  if ((error = ResError()) != noErr) return error;
  work.deleteFile = [=] { HDelete(aliasVRefNum, aliasDirID, aliasName); };
  work.refNum = HOpenResFile(aliasVRefNum, aliasDirID, aliasName, fsRdWrPerm);
  if ((error = ResError()) != noErr) return error;
  if ((error = AddAliasRecord(work.refNum, &work.alias)) != noErr) return error;
  if ((error = work.Close()) != noErr) return error;
  // info still holds the target's type, creator and flags, and the alias bit is added as the last
  // step; a failure here still deletes the file.
  info.fdFlags |= kAliasFlag;
  error = HSetFInfo(aliasVRefNum, aliasDirID, aliasName, &info);
  work.done = error == noErr;
  return error;
}

OSErr FSpCreateFinderAliasFile(const FSSpec *aliasFile, const FSSpec *target) {
  if (aliasFile == nullptr || target == nullptr) return paramErr;
  FInfo info{};
  OSErr error = FSpGetFInfo(target, &info);
  if (error != noErr) return error;
  AliasFileWork work;
  if ((error = NewAlias(nullptr, target, &work.alias)) != noErr) return error;
  // Any item at aliasFile is unlocked and removed first; these errors are not checked, so a spec
  // that names nothing goes on to creation.
  FSpRstFLock(aliasFile);
  FSpDelete(aliasFile);
  FSpCreateResFile(aliasFile, info.fdCreator, info.fdType, kSystemScript);
  if ((error = ResError()) != noErr) return error;
  work.deleteFile = [fileSpec = *aliasFile] { FSpDelete(&fileSpec); };
  work.refNum = FSpOpenResFile(aliasFile, fsRdWrPerm);
  if ((error = ResError()) != noErr) return error;
  if ((error = AddAliasRecord(work.refNum, &work.alias)) != noErr) return error;
  if ((error = work.Close()) != noErr) return error;
  FInfo aliasInfo{};
  if ((error = FSpGetFInfo(aliasFile, &aliasInfo)) != noErr) return error;
  // The flags are replaced outright rather than ored, so the alias file carries exactly the alias
  // bit, while the type and creator stay as set at creation.
  aliasInfo.fdFlags = kAliasFlag;
  error = FSpSetFInfo(aliasFile, &aliasInfo);
  work.done = error == noErr;
  return error;
}

OSErr FSRefCreateFinderAliasFile(const FSRef *target, const FSRef *folder, CFStringRef name,
                                 FSRef *outAliasFile) {
  if (target == nullptr || folder == nullptr || name == nullptr) return kLibMissingArgErr;
  FSCatalogInfo info{};
  OSErr error = FSGetCatalogInfo(target, kFSCatInfoFinderInfo, &info, nullptr, nullptr, nullptr);
  if (error != noErr) return error;
  AliasFileWork work;
  // Uses FSNewAlias directly, with no FSSpec fallback.
  if ((error = FSNewAlias(nullptr, target, &work.alias)) != noErr) return error;
  const CFIndex length = CFStringGetLength(name);
  // Checked after the record exists; on failure the destructor disposes it, and no file has been
  // made yet.
  if (length < 0 || static_cast<UniCharCount>(length) > kMaxNameUnits) return kLibSizeErr;
  std::vector<UniChar> units(static_cast<size_t>(length));
  CFStringGetCharacters(name, CFRange{0, length}, units.data());
  const FSRef parent = *folder;  // the output may be the folder's own record
  FSRef aliasFile{};
  error = CreateByReference(parent, units.data(), units.size(), info, work, &aliasFile);
  work.done = error == noErr;
  // Written only on success, so on failure the caller's FSRef, possibly the folder's own, is left
  // as it was.
  if (error == noErr && outAliasFile != nullptr) *outAliasFile = aliasFile;
  return error;
}

OSErr ResolveAliasQuietly(const FSSpec *start, AliasHandle alias, FSSpec *target,
                          Boolean *outChanged) {
  if (alias == nullptr || target == nullptr) return paramErr;
  // Cleared first, so a MatchAlias failure leaves *outChanged false.
  if (outChanged != nullptr) *outChanged = false;
  SInt16 count = 1;
  Boolean needsUpdate = false;
  // kARMNoUI forbids any dialog and kARMSearch allows a search; count 1 asks for at most one
  // candidate.
  if (const OSErr error = MatchAlias(nullptr, kARMNoUI | kARMSearch, alias, &count, target,
                                     &needsUpdate, nullptr, nullptr);
      error != noErr) {
    return error;
  }
  // UpdateAlias rewrites the record against the found target and reports whether it changed.
  return UpdateAlias(start, target, alias, outChanged);
}

}  // extern "C"
