/*
 * Implements the reference-based naming and creation calls on top of the platform catalog.
 * Incoming names are converted to UTF-16 once, checked against the 255-unit limit and handed to
 * the Unicode catalog calls, with reference inputs copied first so an output record may be the
 * same as an input. Unique names come from splitting a name into base and extension and probing
 * the parent folder with numbered candidates. The trash test climbs parent directories one catalog
 * lookup at a time until it meets the trash folder or the volume root.
 */
#include "lib/files/naming.h"

#include "platform/files/aliases.h"
#include "platform/files/catalog.h"
#include "platform/files/catalog.hpp"
#include "platform/files/item_changes.h"
#include "platform/files/standard_folders.h"
#include "platform/text/cf_base.h"
#include "platform/text/cf_object.hpp"
#include "platform/text/cf_url.h"
#include "platform/text/mac_roman.hpp"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The catalog's limit on a name, counted in UTF-16 units, as HFSUniStr255 holds it.
constexpr size_t kMaxNameUnits = 255;

// Reinterprets the string's char16_t data as UniChar for the catalog calls; the pointer is valid
// only while the string lives unchanged.
const UniChar *Units(const std::u16string &name) {
  return reinterpret_cast<const UniChar *>(name.data());
}

// The UTF-16 units of a platform string: -6705 when it is absent, -6743 when
// it is longer than a name may be.
OSErr NameUnits(CFStringRef name, std::u16string *units) {
  if (name == nullptr) return kLibMissingArgErr;
  auto converted = vigil::text::Utf8ToUtf16(vigil::text::CFStringView(name));
  if (!converted) return kLibTextConversionErr;
  // Over-long names get their own error here, unlike Utf8NameUnits below, which reports them as a
  // conversion failure.
  if (converted->size() > kMaxNameUnits) return kLibSizeErr;
  *units = std::move(*converted);
  return noErr;
}

// The UTF-16 units of UTF-8 bytes (length -1: up to the terminating zero),
// converted into room for 255 units.
OSErr Utf8NameUnits(const char *name, SInt32 length, std::u16string *units) {
  if (name == nullptr) return kLibMissingArgErr;
  // A negative length means zero-terminated; any other length takes exactly that many bytes, so a
  // length shorter than the string cuts it.
  const size_t size = length < 0 ? std::strlen(name) : static_cast<size_t>(length);
  auto converted = vigil::text::Utf8ToUtf16(std::string_view(name, size));
  if (!converted || converted->size() > kMaxNameUnits) return kLibTextConversionErr;
  *units = std::move(*converted);
  return noErr;
}

// Asks for no catalog fields, only the name and, when parent is not null, the containing folder's
// reference in the same query.
OSErr ItemName(const FSRef *ref, std::u16string *name, FSRef *parent = nullptr) {
  HFSUniStr255 unicode{};
  if (const OSErr error = FSGetCatalogInfo(ref, kFSCatInfoNone, nullptr, &unicode, nullptr, parent);
      error != noErr) {
    return error;
  }
  name->assign(reinterpret_cast<const char16_t *>(unicode.unicode), unicode.length);
  return noErr;
}

bool IsDigitOrSpace(char16_t unit) { return (unit >= u'0' && unit <= u'9') || unit == u' '; }

// The name's split into base and extension: what follows the last '.' is the
// extension unless a digit or a space comes right after that dot. A dot that
// starts the name marks a hidden item, not an extension.
void SplitName(const std::u16string &name, std::u16string *base, std::u16string *extension) {
  const size_t dot = name.rfind(u'.');
  // Example: "Report.txt" splits into "Report" and "txt"; "Version 1.5" stays whole because a
  // digit follows the dot; ".profile" stays whole because the dot is first; "a." gives base "a"
  // and an empty extension.
  if (dot == std::u16string::npos || dot == 0 ||
      (dot + 1 < name.size() && IsDigitOrSpace(name[dot + 1]))) {
    *base = name;
    extension->clear();
    return;
  }
  *base = name.substr(0, dot);
  *extension = name.substr(dot + 1);
}

// Builds base#n.extension within 255 units. Unless the name ends in a dot, the untrimmed candidate
// is name.size() + digits + 1 units long (the dot is already counted in name), so over is exactly
// the excess. Trimming takes from the base first, keeping at least one unit, and only then from
// the extension.
std::u16string Numbered(const std::u16string &name, const std::u16string &baseIn,
                        const std::u16string &extensionIn, unsigned n) {
  std::u16string base = baseIn, extension = extensionIn;
  const std::string digits = std::to_string(n);
  // Example: 251 'x' plus ".txt" (255 units) with n = 2 gives over = 255 + 1 - 254 = 2, so the
  // base drops to 249 units and the result is exactly 255 units.
  long over = static_cast<long>(name.size() + digits.size()) - 254;
  if (over > 0) {
    if (base.size() > static_cast<size_t>(over)) {
      base.resize(base.size() - static_cast<size_t>(over));
      over = 0;
    } else if (base.size() > 1) {
      over -= static_cast<long>(base.size() - 1);
      base.resize(1);
    }
    extension.resize(extension.size() > static_cast<size_t>(over)
                         ? extension.size() - static_cast<size_t>(over)
                         : 0);
  }
  std::u16string candidate = base + u'#' + std::u16string(digits.begin(), digits.end());
  if (!extension.empty()) candidate += u'.' + extension;
  return candidate;
}

// Whether a name is taken in a folder: noErr and true/false, or the lookup's error.
OSErr IsTaken(const FSRef &parent, const std::u16string &name, bool *taken) {
  FSRef found{};
  const OSErr error =
      FSMakeFSRefUnicode(&parent, name.size(), Units(name), kTextEncodingUnknown, &found);
  *taken = error == noErr;
  // Not found means free, so fnfErr becomes success with taken false; any other failure is passed
  // on and stops the caller.
  return error == fnfErr ? OSErr{noErr} : error;
}

OSErr ParentOfFolder(SInt16 vRefNum, SInt32 dirID, SInt32 *parentID) {
  CInfoPBRec record{};
  record.dirInfo.ioVRefNum = vRefNum;
  record.dirInfo.ioDrDirID = dirID;
  // The negative index makes the lookup go by the directory ID in ioDrDirID rather than by name or
  // position.
  record.dirInfo.ioFDirIndex = -1;
  if (const OSErr error = vigil::files::GetCatalogRecord(&record, vigil::files::ItemCount::kSkip);
      error != noErr) {
    return error;
  }
  *parentID = record.dirInfo.ioDrParID;
  return noErr;
}

}  // namespace

extern "C" OSErr FSRefCreateFile(const FSRef *parentRef, CFStringRef name,
                                 FSCatalogInfoBitmap whichInfo, const FSCatalogInfo *catalogInfo,
                                 FSRef *outRef) {
  if (parentRef == nullptr) return kLibMissingArgErr;
  const FSRef parent = *parentRef;  // the output may overwrite it
  std::u16string units;
  if (const OSErr error = NameUnits(name, &units); error != noErr) return error;
  return FSCreateFileUnicode(&parent, units.size(), Units(units), whichInfo, catalogInfo, outRef,
                             nullptr);
}

extern "C" OSErr FSRefCreateFolder(const FSRef *parentRef, CFStringRef name,
                                   FSCatalogInfoBitmap whichInfo, const FSCatalogInfo *catalogInfo,
                                   FSRef *outRef, UInt32 *outDirID) {
  if (parentRef == nullptr) return kLibMissingArgErr;
  const FSRef parent = *parentRef;
  std::u16string units;
  if (const OSErr error = NameUnits(name, &units); error != noErr) return error;
  return FSCreateDirectoryUnicode(&parent, units.size(), Units(units), whichInfo, catalogInfo,
                                  outRef, nullptr, outDirID);
}

extern "C" OSErr FSRefCreateFolderPath(const FSRef *startRef, CFStringRef path,
                                       FSCatalogInfoBitmap whichInfo,
                                       const FSCatalogInfo *catalogInfo, FSRef *outRef) {
  if (path == nullptr) return kLibMissingArgErr;
  FSRef current{};
  // With no start the walk begins at the root "/", so an absolute path given without a start is
  // walked from there.
  if (startRef != nullptr) {
    current = *startRef;
  } else if (const OSStatus error =
                 FSPathMakeRef(reinterpret_cast<const UInt8 *>("/"), &current, nullptr);
             error != noErr) {
    return static_cast<OSErr>(error);
  }
  const auto units = vigil::text::Utf8ToUtf16(vigil::text::CFStringView(path));
  if (!units) return kLibTextConversionErr;
  if (units->empty()) return kLibEmptyPathErr;
  // A leading '/' is only skipped, so "/a/b" under a start reference means "a/b" relative to it,
  // not from the volume root.
  size_t at = (*units)[0] == u'/' ? 1 : 0;
  while (at < units->size()) {
    const size_t slash = std::min(units->find(u'/', at), units->size());
    const std::u16string component = units->substr(at, slash - at);
    at = slash + 1;
    if (component.empty()) continue;  // "a//b" and a trailing '/' add nothing
    FSRef next{};
    OSErr error = FSMakeFSRefUnicode(&current, component.size(), Units(component),
                                     kTextEncodingUnknown, &next);
    if (error == noErr) {
      Boolean isFolder = false, wasAliased = false;
      // Alias chains are resolved in place, so next becomes the target and later components are
      // looked up and made inside the target, not beside the alias.
      if (const OSErr resolved = FSResolveAliasFile(&next, true, &isFolder, &wasAliased);
          resolved != noErr) {
        return resolved;
      }
      if (!isFolder) return errFSNotAFolder;
    } else if (error == fnfErr) {
      error = FSCreateDirectoryUnicode(&current, component.size(), Units(component), whichInfo,
                                       catalogInfo, &next, nullptr, nullptr);
      if (error != noErr) return error;
    } else {
      return error;
    }
    // Each round descends one level; an error partway leaves the folders already made in place.
    current = next;
  }
  if (outRef != nullptr) *outRef = current;
  return noErr;
}

extern "C" OSErr FSRefCopyName(const FSRef *ref, CFMutableStringRef *outName) {
  if (ref == nullptr || outName == nullptr) return kLibMissingArgErr;
  std::u16string name;
  if (const OSErr error = ItemName(ref, &name); error != noErr) return error;
  // The caller owns the returned string and releases it; on any earlier failure outName is not
  // written.
  CFMutableStringRef string = CFStringCreateMutable(nullptr, 0);
  if (string == nullptr) return kLibNoMemoryErr;
  CFStringAppendCharacters(string, Units(name), static_cast<CFIndex>(name.size()));
  *outName = string;
  return noErr;
}

extern "C" OSErr FSRefSetName(const FSRef *ref, CFStringRef newName, FSRef *outNewRef) {
  if (ref == nullptr) return kLibMissingArgErr;
  const FSRef item = *ref;
  std::u16string units;
  if (const OSErr error = NameUnits(newName, &units); error != noErr) return error;
  return FSRenameUnicode(&item, units.size(), Units(units), kTextEncodingUnknown, outNewRef);
}

extern "C" OSErr FSRefGetNameUTF8(const FSRef *ref, char *buffer, UInt32 *outLength) {
  if (ref == nullptr || buffer == nullptr) return kLibMissingArgErr;
  std::u16string name;
  if (const OSErr error = ItemName(ref, &name); error != noErr) return error;
  const auto utf8 = vigil::text::Utf16ToUtf8(name);
  // The buffer must hold kFSRefNameUTF8Capacity + 1 bytes, since the copy includes the terminating
  // zero.
  if (!utf8 || utf8->size() > kFSRefNameUTF8Capacity) return kLibTextConversionErr;
  std::memcpy(buffer, utf8->c_str(), utf8->size() + 1);
  if (outLength != nullptr) *outLength = static_cast<UInt32>(utf8->size());
  return noErr;
}

extern "C" OSErr FSRefSetNameUTF8(const FSRef *ref, const char *name, SInt32 length,
                                  FSRef *outNewRef) {
  // Unlike the platform-string variants, a null reference here answers paramErr.
  if (ref == nullptr) return paramErr;
  const FSRef item = *ref;
  std::u16string units;
  if (const OSErr error = Utf8NameUnits(name, length, &units); error != noErr) return error;
  return FSRenameUnicode(&item, units.size(), Units(units), kTextEncodingUnknown, outNewRef);
}

extern "C" OSErr FSRefMakeFSRefUTF8(const FSRef *parentRef, const char *name, SInt32 length,
                                    FSRef *outRef) {
  if (parentRef == nullptr) return paramErr;
  const FSRef parent = *parentRef;
  std::u16string units;
  if (const OSErr error = Utf8NameUnits(name, length, &units); error != noErr) return error;
  return FSMakeFSRefUnicode(&parent, units.size(), Units(units), kTextEncodingUnknown, outRef);
}

extern "C" OSErr FSRefMakeUniqueName(const FSRef *ref, const HFSUniStr255 *proposedName,
                                     HFSUniStr255 *outName) {
  if (ref == nullptr || outName == nullptr) return kLibMissingArgErr;
  std::u16string name;
  FSRef parent{};
  // The same lookup yields the parent folder, where every candidate is probed.
  if (const OSErr error = ItemName(ref, &name, &parent); error != noErr) return error;
  if (proposedName != nullptr) {
    // A proposed name longer than 255 units is cut to 255 before it is split.
    name.assign(reinterpret_cast<const char16_t *>(proposedName->unicode),
                std::min<size_t>(proposedName->length, kMaxNameUnits));
  }
  std::u16string base, extension;
  SplitName(name, &base, &extension);
  std::u16string candidate = name;
  // The unnumbered name is tried first and numbering starts at 2, so the first taken name leads to
  // base#2.ext; each later round probes the next number until one is free or a lookup fails.
  for (unsigned n = 2;; ++n) {
    bool taken = false;
    if (const OSErr error = IsTaken(parent, candidate, &taken); error != noErr) return error;
    if (!taken) break;
    candidate = Numbered(name, base, extension, n);
  }
  outName->length = static_cast<UInt16>(candidate.size());
  // outName->unicode receives at most 255 units, the bound Numbered keeps.
  std::copy(candidate.begin(), candidate.end(), outName->unicode);
  return noErr;
}

extern "C" OSErr FSIsInTrash(SInt16 vRefNum, SInt32 dirID, Boolean *inTrash) {
  if (inTrash == nullptr) return kLibMissingArgErr;
  *inTrash = false;
  // The root and its parent cannot lie inside a trash folder, so the answer is false without
  // looking for the trash.
  if (dirID == fsRtParID || dirID == fsRtDirID) return noErr;
  SInt16 trashVolume = 0;
  SInt32 trashID = 0;
  const OSErr found = FindFolder(vRefNum, kTrashFolderType, kDontCreateFolder, &trashVolume, &trashID);
  if (found == fnfErr) return noErr;  // a volume without a trash holds nothing in it
  if (found != noErr) return found;
  // Walks from dirID up through parent directories, testing each against the trash on the same
  // volume, and stops at the root or at the first failed lookup. dirID itself is tested, so the
  // trash folder's own ID answers true.
  for (SInt32 folder = dirID; folder != fsRtDirID && folder != fsRtParID;) {
    if (vRefNum == trashVolume && folder == trashID) {
      *inTrash = true;
      return noErr;
    }
    if (const OSErr error = ParentOfFolder(vRefNum, folder, &folder); error != noErr) return error;
  }
  return noErr;
}

extern "C" OSErr FSRefIsInTrash(const FSRef *ref, Boolean *inTrash) {
  if (ref == nullptr || inTrash == nullptr) return kLibMissingArgErr;
  FSCatalogInfo info{};
  if (const OSErr error = FSGetCatalogInfo(ref, kFSCatInfoVolume | kFSCatInfoParentDirID, &info,
                                           nullptr, nullptr, nullptr);
      error != noErr) {
    return error;
  }
  // Passing the parent rather than the item means an item directly in the trash counts, while the
  // trash folder itself is tested only from its own parent upward and answers false.
  return FSIsInTrash(info.volume, static_cast<SInt32>(info.parentDirID), inTrash);
}

extern "C" OSErr FSPathCFStringToFSRef(CFStringRef path, FSRef *outRef) {
  if (path == nullptr || outRef == nullptr) return kLibNotFoundErr;
  const CFURLRef url = CFURLCreateWithFileSystemPath(nullptr, path, kCFURLPOSIXPathStyle, false);
  if (url == nullptr) return kLibNotFoundErr;
  const CFStringRef absolute = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
  CFRelease(url);
  if (absolute == nullptr) return kLibNotFoundErr;
  const std::string posix(vigil::text::CFStringView(absolute));
  CFRelease(absolute);
  FSRef ref{};
  // Every failure, a missing item included, is reported as kLibNotFoundErr and leaves outRef
  // untouched.
  if (FSPathMakeRef(reinterpret_cast<const UInt8 *>(posix.c_str()), &ref, nullptr) != noErr) {
    return kLibNotFoundErr;
  }
  *outRef = ref;
  return noErr;
}
