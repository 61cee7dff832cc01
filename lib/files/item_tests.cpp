/*
 * Answers questions about an item: busy, visible, folder, application, volume, equal. Most read
 * the item's catalog record through FSpGetCatInfo and test one bit or field. Null arguments give
 * paramErr for those queries and false for the two Boolean ones. The two compatibility calls turn
 * an FSSpec or FSRef into the launch services item query.
 */
#include "lib/files/item_tests.h"

#include "lib/files/folder_catalog.h"
#include "platform/files/catalog.h"
#include "platform/files/open_forks.h"
#include "platform/text/string_comparison.h"

namespace {

constexpr OSType kApplicationType = 0x4150504C;  // 'APPL'

// The catalog record of the item, and the outcome's check of the out-parameter.
OSErr CatalogRecordOf(const FSSpec *fileSpec, const Boolean *out, CInfoPBRec *record) {
  // Both pointers are checked before the record is read, so callers may then write through out.
  if (fileSpec == nullptr || out == nullptr) return paramErr;
  return FSpGetCatInfo(fileSpec, record);
}

}  // namespace

// Busy means the file-open bit of the catalog record is set.
extern "C" OSErr FSpIsBusy(const FSSpec *fileSpec, Boolean *isBusy) {
  CInfoPBRec record{};
  if (const OSErr error = CatalogRecordOf(fileSpec, isBusy, &record); error != noErr) return error;
  *isBusy = (record.hFileInfo.ioFlAttrib & kioFlAttribFileOpenMask) != 0;
  return noErr;
}

// The Finder flag is read first; only when it is clear is the launch services query asked.
// *isVisible is set true before that query and stays true when it fails.
extern "C" OSErr FSpIsVisible(const FSSpec *fileSpec, Boolean *isVisible) {
  CInfoPBRec record{};
  if (const OSErr error = CatalogRecordOf(fileSpec, isVisible, &record); error != noErr) return error;
  // The Finder flags sit at the same place in the file and folder forms.
  if ((record.hFileInfo.ioFlFndrInfo.fdFlags & kIsInvisible) != 0) {
    *isVisible = false;
    return noErr;
  }
  *isVisible = true;
  LSItemInfoRecord info{};
  if (const OSStatus error = LSCopyItemInfoForFSSpecCompat(fileSpec, kLSRequestBasicFlagsOnly, &info);
      error != noErr) {
    return static_cast<OSErr>(error);
  }
  *isVisible = (info.flags & kLSItemInfoIsInvisible) == 0;
  return noErr;
}

// A volume is answered from its parent ID with no catalog read.
extern "C" OSErr FSpIsFolder(const FSSpec *fileSpec, Boolean *isFolder) {
  if (fileSpec == nullptr || isFolder == nullptr) return paramErr;
  if (FSpIsVolume(fileSpec)) {
    *isFolder = true;
    return noErr;
  }
  CInfoPBRec record{};
  if (const OSErr error = FSpGetCatInfo(fileSpec, &record); error != noErr) return error;
  *isFolder = (record.hFileInfo.ioFlAttrib & kioFlAttribDirMask) != 0;
  return noErr;
}

// A folder is never an application, even with a matching type.
extern "C" OSErr FSpIsApplication(const FSSpec *fileSpec, Boolean *isApplication) {
  CInfoPBRec record{};
  if (const OSErr error = CatalogRecordOf(fileSpec, isApplication, &record); error != noErr) {
    return error;
  }
  *isApplication = (record.hFileInfo.ioFlAttrib & kioFlAttribDirMask) == 0 &&
                   record.hFileInfo.ioFlFndrInfo.fdType == kApplicationType;
  return noErr;
}

// Only the parent ID is checked; null gives false.
extern "C" Boolean FSpIsVolume(const FSSpec *fileSpec) {
  return fileSpec != nullptr && fileSpec->parID == fsRtParID;
}

// The cheap ID comparisons run before the name comparison.
extern "C" Boolean FSpIsEqual(const FSSpec *spec1, const FSSpec *spec2) {
  if (spec1 == nullptr || spec2 == nullptr) return false;
  return spec1->parID == spec2->parID && spec1->vRefNum == spec2->vRefNum &&
         EqualString(spec1->name, spec2->name, false, true);
}

extern "C" OSErr FSFlushFile(SInt16 refNum) {
  HParamBlockRec block{};
  // Only the reference number is set; the rest of the block stays zero.
  block.ioParam.ioRefNum = refNum;
  return PBFlushFileSync(&block);
}

// The spec becomes an FSRef first, and that conversion's error is returned as it is.
extern "C" OSStatus LSCopyItemInfoForFSSpecCompat(const FSSpec *fileSpec, LSRequestedInfo whichInfo,
                                                  LSItemInfoRecord *info) {
  if (fileSpec == nullptr) return paramErr;
  FSRef ref{};
  if (const OSErr error = FSpMakeFSRef(fileSpec, &ref); error != noErr) return error;
  return LSCopyItemInfoForRef(&ref, whichInfo, info);
}

extern "C" OSStatus LSCopyItemInfoForRefCompat(const FSRef *ref, LSRequestedInfo whichInfo,
                                               LSItemInfoRecord *info) {
  return LSCopyItemInfoForRef(ref, whichInfo, info);
}
