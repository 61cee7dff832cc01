/*
 * Answers questions about mounted volumes by filling parameter blocks for the file manager's
 * queries and reading fields back. Many routines go through VolumeInfo, the classic query by
 * reference number. ExtendedVolumeInfo, with 64-bit fields, is used only when
 * HasLargeVolumeSupport reports the feature. Open files are mapped to volumes through their
 * control blocks. FindNamedDatedVolume and GetVolumeReferenceList step through volumes from index
 * 1 until the query answers nsvErr.
 */
#include "lib/files/volume_queries.h"

#include "platform/core/gestalt.h"
#include "platform/files/catalog.h"
#include "platform/files/open_forks.h"
#include "platform/files/volumes.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

namespace {

// The classic volume query of a volume by reference number.
OSErr VolumeInfo(SInt16 vRefNum, HVolumeParam *info) {
  HParamBlockRec block{};
  block.volumeParam.ioVRefNum = vRefNum;
  // The volume part is copied out even when the query fails; callers check the error before
  // reading it.
  const OSErr error = PBHGetVInfoSync(&block);
  *info = block.volumeParam;
  return error;
}

OSErr ExtendedVolumeInfo(SInt16 vRefNum, XVolumeParam *info) {
  *info = XVolumeParam{};
  info->ioVRefNum = vRefNum;
  return PBXGetVolInfoSync(info);
}

bool EqualIgnoringCase(ConstStr255Param a, ConstStr255Param b) {
  // Lengths must match first. Bytes are then compared after std::tolower, so "PLAIN" matches
  // "Plain".
  if (a[0] != b[0]) return false;
  for (int i = 1; i <= a[0]; ++i) {
    if (std::tolower(a[i]) != std::tolower(b[i])) return false;
  }
  return true;
}

OSErr FileControlBlockVolume(SInt16 refNum, SInt16 *vRefNum) {
  FCBPBRec block{};
  block.ioRefNum = refNum;
  const OSErr error = PBGetFCBInfoSync(&block);
  // The out is written only on success, so a failed lookup leaves *vRefNum as the caller set it.
  if (error == noErr) *vRefNum = block.ioFCBVRefNum;
  return error;
}

}  // namespace

extern "C" OSErr FSGetVolumeFreeSpaceBytes(SInt16 vRefNum, UInt64 *freeBytes) {
  if (freeBytes == nullptr) return paramErr;
  // Without large-volume support, free blocks times block size is formed in 64 bits; for example,
  // 16 blocks of 4096 bytes give 65536.
  if (HasLargeVolumeSupport()) {
    XVolumeParam info;
    if (const OSErr error = ExtendedVolumeInfo(vRefNum, &info); error != noErr) return error;
    *freeBytes = info.ioVFreeBytes;
    return noErr;
  }
  HVolumeParam info;
  if (const OSErr error = VolumeInfo(vRefNum, &info); error != noErr) return error;
  *freeBytes = static_cast<UInt64>(info.ioVFrBlk) * info.ioVAlBlkSiz;
  return noErr;
}

extern "C" OSErr FSGetVolumeFreeSpaceKiloBytes(SInt16 vRefNum, UInt64 *freeKiloBytes) {
  if (freeKiloBytes == nullptr) return paramErr;
  UInt64 bytes = 0;
  // Shifting right by 10 divides by 1024, rounding down: 65536 gives 64 and 1023 gives 0.
  if (const OSErr error = FSGetVolumeFreeSpaceBytes(vRefNum, &bytes); error != noErr) return error;
  *freeKiloBytes = bytes >> 10;
  return noErr;
}

extern "C" SInt32 GetVolumeFreeSpaceBytes(SInt16 vRefNum) {
  HVolumeParam info;
  if (VolumeInfo(vRefNum, &info) != noErr) return -1;
  // The product wraps to a negative value at 2 GiB, as callers of this form expect.
  return static_cast<SInt32>(static_cast<UInt32>(info.ioVFrBlk) * info.ioVAlBlkSiz);
}

extern "C" SInt32 GetVolumeFreeSpaceKiloBytes(SInt16 vRefNum) {
  const SInt32 bytes = GetVolumeFreeSpaceBytes(vRefNum);
  // A negative input is returned as is, so the -1 of a failed query passes through unshifted.
  return bytes < 0 ? bytes : bytes >> 10;
}

extern "C" SInt32 GetVolumeAllocationBlockSize(SInt16 vRefNum) {
  HVolumeParam info;
  if (VolumeInfo(vRefNum, &info) != noErr) return -1;
  return static_cast<SInt32>(info.ioVAlBlkSiz);
}

extern "C" Boolean IsDiskSpaceAvailable(SInt16 vRefNum, SInt32 bytesNeeded,
                                        SInt32 *outShortfall) {
  // 64-bit arithmetic: the 32-bit sums could overflow for large requests.
  const int64_t free = GetVolumeFreeSpaceBytes(vRefNum);
  const int64_t block = GetVolumeAllocationBlockSize(vRefNum);
  // Fitting needs bytesNeeded below free minus one block. With 65536 free in 4096-byte blocks,
  // 61440 does not fit, yet its shortfall is 61440 + 4096 - 65536 = 0; 65536 gives a shortfall of
  // 4096.
  const bool fits = bytesNeeded < free - block;
  if (outShortfall != nullptr) {
    // The shortfall counts the reserved block too and is capped at INT32_MAX before narrowing.
    const int64_t shortfall = fits ? 0 : bytesNeeded + block - free;
    *outShortfall = static_cast<SInt32>(std::min<int64_t>(shortfall, INT32_MAX));
  }
  return fits;
}

extern "C" Boolean IsVolumeEjected(SInt16 vRefNum) {
  HVolumeParam info;
  return VolumeInfo(vRefNum, &info) == noErr && info.ioVDRefNum > 0;
}

extern "C" OSErr IsVolumeLocked(SInt16 vRefNum, Boolean *locked) {
  if (locked == nullptr) return paramErr;
  HVolumeParam info;
  if (const OSErr error = VolumeInfo(vRefNum, &info); error != noErr) return error;
  *locked = (info.ioVAtrb & (kHFSVolumeHardwareLockMask | kHFSVolumeSoftwareLockMask)) != 0;
  return noErr;
}

extern "C" OSErr IsNetworkVolume(SInt16 vRefNum, Boolean *isNetwork) {
  if (isNetwork == nullptr) return paramErr;
  GetVolParmsInfoBuffer parms{};
  HParamBlockRec block{};
  block.ioParam.ioVRefNum = vRefNum;
  block.ioParam.ioBuffer = reinterpret_cast<Ptr>(&parms);
  // The count bounds how many bytes of parms the query may fill. A nonzero server address there
  // marks a network volume.
  block.ioParam.ioReqCount = 32;
  if (const OSErr error = PBHGetVolParmsSync(&block); error != noErr) return error;
  *isNetwork = parms.vMServerAdr != 0;
  return noErr;
}

extern "C" OSErr FSIsHFSPlusVolume(SInt16 vRefNum, Boolean *isHFSPlus) {
  if (isHFSPlus == nullptr) return paramErr;
  UInt16 signature = 0;
  // The signature comes from whichever query is available and is compared with the HFS Plus
  // signature word.
  if (HasLargeVolumeSupport()) {
    XVolumeParam info;
    if (const OSErr error = ExtendedVolumeInfo(vRefNum, &info); error != noErr) return error;
    signature = info.ioVSigWord;
  } else {
    HVolumeParam info;
    if (const OSErr error = VolumeInfo(vRefNum, &info); error != noErr) return error;
    signature = info.ioVSigWord;
  }
  *isHFSPlus = signature == kHFSPlusSigWord;
  return noErr;
}

extern "C" Boolean HasLargeVolumeSupport(void) {
  return IsGestaltAttributeAvailable(gestaltFSAttr, gestaltFSSupports2TBVols);
}

extern "C" Boolean IsGestaltAttributeAvailable(OSType selector, SInt16 bit) {
  SInt32 response = 0;
  if (Gestalt(selector, &response) != noErr) return false;
  // Folds bit into 0..63 even when it is negative (-1 becomes 63, 66 becomes 2). It then clamps
  // 32..63 to 31, since the response has only 32 bits.
  int number = ((bit % 64) + 64) % 64;
  if (number > 31) number = 31;
  return ((static_cast<UInt32>(response) >> number) & 1) != 0;
}

extern "C" SInt16 FindVolumeReferenceNumber(SInt16 refNum) {
  SInt16 vRefNum = 0;
  if (refNum == -1 || FileControlBlockVolume(refNum, &vRefNum) != noErr) return 0;
  return vRefNum;
}

extern "C" OSErr FileRefToVolumeRef(SInt16 refNum, SInt16 *vRefNum) {
  if (refNum == -1 || vRefNum == nullptr) return paramErr;
  return FileControlBlockVolume(refNum, vRefNum);
}

extern "C" OSErr GetIndexedVolumeReference(SInt16 index, SInt16 *vRefNum) {
  if (vRefNum == nullptr) return paramErr;
  HParamBlockRec block{};
  block.volumeParam.ioVolIndex = index;
  const OSErr error = PBHGetVInfoSync(&block);
  if (error == noErr) *vRefNum = block.volumeParam.ioVRefNum;
  return error;
}

extern "C" OSErr GetVolumeName(SInt16 vRefNum, StringPtr name) {
  if (name == nullptr) return paramErr;
  HParamBlockRec block{};
  block.volumeParam.ioVRefNum = vRefNum;
  block.volumeParam.ioNamePtr = name;
  return PBHGetVInfoSync(&block);
}

extern "C" OSErr GetVolumeRefFromName(ConstStr255Param name, SInt16 *vRefNum) {
  if (vRefNum == nullptr) return paramErr;
  Str255 withColon{};
  if (name != nullptr) std::memcpy(withColon, name, name[0] + 1u);
  // A null name leaves the zeroed copy empty. A colon is appended to an empty name, or to one not
  // ending in ':' that still has room. So "Plain" becomes "Plain:" and an empty name ":", while a
  // 255-byte name without a colon is left as is.
  if (withColon[0] == 0 || (withColon[withColon[0]] != ':' && withColon[0] < 255)) {
    withColon[++withColon[0]] = ':';
  }
  HParamBlockRec block{};
  // A negative index makes the query find the volume by the name alone.
  block.volumeParam.ioVolIndex = -1;
  block.volumeParam.ioNamePtr = withColon;
  const OSErr error = PBHGetVInfoSync(&block);
  *vRefNum = block.volumeParam.ioVRefNum;
  return error;
}

extern "C" OSErr FindNamedDatedVolume(ConstStr255Param name, UInt32 creationDate,
                                      SInt16 *vRefNum) {
  bool nameMatched = false, dateMatched = false;
  SInt16 nameMatch = 0, dateMatch = 0;
  for (SInt16 index = 1;; ++index) {
    Str255 volumeName{};
    HParamBlockRec block{};
    block.volumeParam.ioVolIndex = index;
    block.volumeParam.ioNamePtr = volumeName;
    const OSErr error = PBHGetVInfoSync(&block);
    if (error == nsvErr) break;
    if (error != noErr) return error;
    // With no name every volume is skipped, so the search always ends with nsvErr.
    if (name == nullptr) continue;
    const HVolumeParam &info = block.volumeParam;
    const bool dateFits = creationDate == 0 || creationDate == info.ioVCrDate;
    if (EqualIgnoringCase(name, volumeName)) {
      nameMatched = true;
      nameMatch = info.ioVRefNum;
      // A name match whose date fits answers at once. Otherwise later matches overwrite the
      // fallbacks, so the last name match wins over the last date match. With creationDate 0 every
      // volume fits, so an unknown name yields the last volume.
      if (dateFits) {
        if (vRefNum != nullptr) *vRefNum = info.ioVRefNum;
        return noErr;
      }
    } else if (dateFits) {
      dateMatched = true;
      dateMatch = info.ioVRefNum;
    }
  }
  if (!nameMatched && !dateMatched) return nsvErr;
  if (vRefNum != nullptr) *vRefNum = nameMatched ? nameMatch : dateMatch;
  return noErr;
}

extern "C" OSErr GetVolumeReferenceList(SInt16 *list, SInt16 *ioCount) {
  if (list == nullptr || ioCount == nullptr) return paramErr;
  SInt16 stored = 0;
  // The test i <= *ioCount stores up to *ioCount + 1 entries, so a count of 0 stores one. The
  // 0x7FFF cap keeps i + 1 within SInt16.
  for (SInt16 i = 0; i <= *ioCount && i < 0x7FFF; ++i) {
    HParamBlockRec block{};
    block.volumeParam.ioVolIndex = static_cast<SInt16>(i + 1);
    const OSErr error = PBHGetVInfoSync(&block);
    if (error == nsvErr) break;
    if (error != noErr) return error;
    list[i] = block.volumeParam.ioVRefNum;
    stored = static_cast<SInt16>(i + 1);
  }
  *ioCount = stored;
  return noErr;
}

extern "C" OSErr FSRefGetParentVolumeName(const FSRef *ref, CFStringRef *name) {
  if (ref == nullptr || name == nullptr) return paramErr;
  FSCatalogInfo info{};
  if (const OSErr error = FSGetCatalogInfo(ref, kFSCatInfoVolume, &info, nullptr, nullptr, nullptr);
      error != noErr) {
    return error;
  }
  // The catalog query gives only the item's volume; a second query by that volume fetches its
  // Unicode name.
  HFSUniStr255 unicode{};
  if (const OSErr error = FSGetVolumeInfo(info.volume, 0, nullptr, &unicode, nullptr);
      error != noErr) {
    return error;
  }
  *name = CFStringCreateWithCharacters(nullptr, unicode.unicode, unicode.length);
  return *name != nullptr ? OSErr{noErr} : OSErr{memFullErr};
}

extern "C" OSErr FSPathGetParentVolumeName(const char *path, CFStringRef *name) {
  if (path == nullptr) return paramErr;
  FSRef ref{};
  if (const OSStatus error = FSPathMakeRef(reinterpret_cast<const UInt8 *>(path), &ref, nullptr);
      error != noErr) {
    return static_cast<OSErr>(error);
  }
  return FSRefGetParentVolumeName(&ref, name);
}
