/*
 * Turns a POSIX path into a file reference and a reference into a triple, then reads a folder's
 * catalog record through a parameter block set up for a lookup by name. Each FSp reader goes
 * through QuerySpec, which asks GetCatalogRecord to count the folder's items only where the
 * record's count is used (the record and the count) and skips that read for the dates. The count,
 * date and nanosecond readers fill a zeroed local block and write their outputs only after the
 * lookup returns noErr, and FSpGetDate builds on FSpGetDateSeconds.
 */
#include "lib/files/folder_catalog.h"

#include "platform/core/clock.h"
#include "platform/core/result_codes.h"
#include "platform/files/aliases.h"
#include "platform/files/catalog.h"
#include "platform/files/catalog.hpp"
#include "platform/files/url_references.h"
#include "platform/text/cf_url.h"


namespace {

// Fields other than these five keep whatever the caller put in the block, so callers pass a zeroed
// block or one they filled themselves.
void PrepareBlock(SInt16 vRefNum, SInt32 dirID, StringPtr name, CInfoPBRec *catInfo) {
  catInfo->dirInfo.ioCompletion = nullptr;
  catInfo->dirInfo.ioNamePtr = name;
  catInfo->dirInfo.ioVRefNum = vRefNum;
  catInfo->dirInfo.ioFDirIndex = 0;
  catInfo->dirInfo.ioDrDirID = dirID;
}

// The catalog record of a triple, counting the folder's items only when asked:
// the dates alone do not need the folder read. A lookup by name (index 0) only
// reads the name, so the block may point at the caller's constant triple.
OSErr QuerySpec(const FSSpec *fileSpec, CInfoPBRec *catInfo, vigil::files::ItemCount count) {
  // Both pointers are checked before anything is written, so a null triple gives paramErr with the
  // outputs untouched.
  if (fileSpec == nullptr || catInfo == nullptr) return paramErr;
  PrepareBlock(fileSpec->vRefNum, fileSpec->parID, const_cast<StringPtr>(fileSpec->name), catInfo);
  return vigil::files::GetCatalogRecord(catInfo, count);
}

}  // namespace

extern "C" OSStatus NSStringPathToFSRef(CFStringRef path, FSRef *outRef) {
  if (path == nullptr || outRef == nullptr) return paramErr;
  // The path is read as POSIX style, and false leaves it unmarked as a folder.
  CFURLRef url = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, path, kCFURLPOSIXPathStyle, false);
  if (url == nullptr) return paramErr;
  // The conversion fails when the path names nothing, as an empty or missing path does, and that
  // failure becomes paramErr.
  const OSStatus result = CFURLGetFSRef(url, outRef) ? noErr : paramErr;
  CFRelease(url);
  if (result == noErr) {
    Boolean isFolder = false;
    Boolean wasAliased = false;
    // true follows a chain of aliases to its end; the status is discarded, so the result reports
    // only the lookup of the path.
    FSResolveAliasFile(outRef, true, &isFolder, &wasAliased);  // an unresolvable alias stays as it is
  }
  return result;
}

extern "C" OSErr FSRefMakeFSSpec(const FSRef *ref, FSSpec *fileSpec) {
  // kFSCatInfoNone asks for no catalog fields, so only the triple output is filled.
  return FSGetCatalogInfo(ref, kFSCatInfoNone, nullptr, nullptr, fileSpec, nullptr);
}

extern "C" OSErr FSGetCatInfo(SInt16 vRefNum, SInt32 dirID, StringPtr name, CInfoPBRec *catInfo) {
  if (catInfo == nullptr) return paramErr;
  PrepareBlock(vRefNum, dirID, name, catInfo);
  // Goes straight to the system call, with no choice about counting items, and the record lands in
  // the caller's block.
  return PBGetCatInfoSync(catInfo);
}

extern "C" OSErr FSpGetCatInfo(const FSSpec *fileSpec, CInfoPBRec *catInfo) {
  return QuerySpec(fileSpec, catInfo, vigil::files::ItemCount::kRead);
}

extern "C" OSErr FSpCountItems(const FSSpec *fileSpec, UInt32 *count) {
  if (count == nullptr) return paramErr;
  CInfoPBRec catInfo{};
  const OSErr error = QuerySpec(fileSpec, &catInfo, vigil::files::ItemCount::kRead);
  if (error != noErr) return error;
  // The full count: the 16-bit field stops at 65535 for large folders.
  *count = catInfo.dirInfo.ioItemCount;
  return noErr;
}

extern "C" OSErr FSpGetDateSeconds(const FSSpec *fileSpec, UInt32 *created, UInt32 *modified) {
  CInfoPBRec catInfo{};
  const OSErr error = QuerySpec(fileSpec, &catInfo, vigil::files::ItemCount::kSkip);
  if (error != noErr) return error;
  if (created != nullptr) *created = catInfo.dirInfo.ioDrCrDat;
  if (modified != nullptr) *modified = catInfo.dirInfo.ioDrMdDat;
  return noErr;
}

extern "C" OSErr FSpGetDate(const FSSpec *fileSpec, DateTimeRecord *created, DateTimeRecord *modified) {
  UInt32 createdSeconds = 0;
  UInt32 modifiedSeconds = 0;
  const OSErr error = FSpGetDateSeconds(fileSpec, &createdSeconds, &modifiedSeconds);
  if (error != noErr) return error;
  // Each record is converted from the seconds only when its pointer is given, and neither is
  // touched if the lookup failed.
  if (created != nullptr) SecondsToDate(createdSeconds, created);
  if (modified != nullptr) SecondsToDate(modifiedSeconds, modified);
  return noErr;
}

extern "C" OSErr FSpGetModificationNanoseconds(const FSSpec *fileSpec, SInt64 *modified) {
  if (modified == nullptr) return paramErr;
  CInfoPBRec catInfo{};
  const OSErr error = QuerySpec(fileSpec, &catInfo, vigil::files::ItemCount::kSkip);
  if (error != noErr) return error;
  *modified = catInfo.dirInfo.ioModTimeNanoseconds;
  return noErr;
}
