/*
 * Path-string helpers over the reference-based file calls: free numbered file names in a folder,
 * simple questions about the item at a path, and conversions between POSIX path strings,
 * references, specs and URLs. Name probing works on the POSIX side with lstat, while the other
 * calls turn the path into a reference first and ask the catalog. Failures come back as a null
 * result, false, an error code or, when revealing, an alert beep.
 */
#include "lib/files/path_utilities.h"

#include "lib/files/alias_files.h"
#include "lib/files/folder_catalog.h"
#include "lib/files/reveal.h"
#include "platform/core/lexical_path.hpp"
#include "platform/core/result_codes.h"
#include "platform/events/alert_sound.h"
#include "platform/files/aliases.h"
#include "platform/files/catalog.h"
#include "platform/files/item_locator.hpp"
#include "platform/text/cf_base.h"
#include "platform/text/cf_object.hpp"
#include "platform/text/cf_url.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {

using vigil::text::CFStringView;
using vigil::text::MakeCFString;

// The extension as the platform's strings find it: what follows the last dot of
// the last component, unless that dot starts the name or ends it.
std::string_view PathExtension(std::string_view name) {
  // Example: "dir/archive.tar.gz" gives "gz"; ".profile" and "notes." give none; a dot in a folder
  // name before the last '/' is ignored.
  const size_t slash = name.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  const size_t dot = last.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == last.size()) return {};
  return last.substr(dot + 1);
}

enum class Presence { kFree, kTaken, kUnknown };

// A name is taken by anything there, a dangling symbolic link included.
Presence PresenceAt(const std::string &path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) == 0) return Presence::kTaken;
  // Any other lstat failure, such as a denied search, is unknown, and the callers then give up
  // with a null result.
  return errno == ENOENT ? Presence::kFree : Presence::kUnknown;
}

// No name holds more than 255 bytes, so neither does its number.
constexpr UInt32 kMaxDigits = 255;

std::string Padded(unsigned long number, UInt32 minDigits) {
  // Example: 7 with minDigits 3 gives "007"; a number already wider than minDigits is left as it
  // is.
  minDigits = std::min(minDigits, kMaxDigits);
  std::string digits = std::to_string(number);
  if (digits.size() < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  return digits;
}

struct Released {
  void operator()(const void *object) const { CFRelease(object); }
};

// "~" at the start made the home folder, then symbolic links resolved where the
// path exists.
std::string ExpandedAndResolved(std::string path) {
  if (path == "~" || path.starts_with("~/")) {
    // Only the tilde is replaced, so "~/x" becomes HOME followed by "/x"; "~user" is not expanded,
    // and with HOME unset the tilde stays.
    if (const char *home = std::getenv("HOME"); home != nullptr) path.replace(0, 1, home);
  }
  // realpath fails for a path that does not exist, and then the expanded path is returned
  // unchanged.
  std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : path;
}

std::optional<std::string> PathOfRef(const FSRef &ref) {
  std::string path;
  if (vigil::files::PathFromRef(&ref, &path) != noErr) return std::nullopt;
  return path;
}

}  // namespace

extern "C" CFStringRef GetUniqueFileNameAtPathWithLeadingZeros(CFStringRef name,
                                                               CFStringRef folderPath,
                                                               CFStringRef separator,
                                                               Boolean alwaysNumber,
                                                               UInt32 minDigits) {
  if (name == nullptr || folderPath == nullptr) return nullptr;
  const std::string_view wanted = CFStringView(name);
  const std::string folder(CFStringView(folderPath));
  const std::string_view extension = PathExtension(wanted);
  // How many characters to cut from the end of the joined path to reach the stem: the extension
  // plus its dot.
  const size_t cut = extension.empty() ? 0 : extension.size() + 1;
  // Only the last level is made, and the result is not checked.
  mkdir(folder.c_str(), 0777);  // one level; an existing folder is fine
  const std::string plain = vigil::JoinPath(folder, wanted);
  // Without alwaysNumber a free unnumbered name is answered at once; with it, numbering starts
  // even when that name is free.
  if (!alwaysNumber) {
    const Presence presence = PresenceAt(plain);
    if (presence == Presence::kFree) return MakeCFString(plain);
    if (presence == Presence::kUnknown) return nullptr;
  }
  const std::string stem = plain.substr(0, plain.size() - cut);
  const std::string_view between = separator != nullptr ? CFStringView(separator) : "";
  // Example: "Report.txt" with separator "-" and minDigits 3 probes "Report-001.txt", then
  // "Report-002.txt", and so on, returning the first path nothing occupies.
  for (unsigned long number = 1;; ++number) {
    std::string candidate = stem + std::string(between) + Padded(number, minDigits);
    if (!extension.empty()) candidate += "." + std::string(extension);
    const Presence presence = PresenceAt(candidate);
    if (presence == Presence::kFree) return MakeCFString(candidate);
    if (presence == Presence::kUnknown) return nullptr;
  }
}

extern "C" CFStringRef GetUniqueFileNameAtPath(CFStringRef name, CFStringRef folderPath) {
  // The separator string is released on return. Counting starts at 1 without padding, so when
  // "Report.txt" is taken the answer is "Report#1.txt".
  std::unique_ptr<const void, Released> separator(MakeCFString("#"));
  return GetUniqueFileNameAtPathWithLeadingZeros(name, folderPath,
                                                 static_cast<CFStringRef>(separator.get()), false, 0);
}

extern "C" Boolean FileHasTypeAndCreator(CFStringRef path) {
  FSRef ref{};
  if (path == nullptr || FSPathMakeRef(reinterpret_cast<const UInt8 *>(std::string(CFStringView(path)).c_str()),
                                       &ref, nullptr) != noErr) {
    return false;
  }
  FSCatalogInfo info{};
  if (FSGetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info, nullptr, nullptr, nullptr) != noErr) {
    return false;
  }
  FInfo finder{};
  // The leading bytes of the catalog's Finder information are read as FInfo; a type or a creator
  // that is not zero makes the answer true.
  std::memcpy(&finder, info.finderInfo, sizeof finder);
  return finder.fdType != 0 || finder.fdCreator != 0;
}

extern "C" Boolean FileHasResourceFork(CFStringRef path, Boolean *isDirectory) {
  FSRef ref{};
  Boolean folder = false;
  if (path == nullptr || FSPathMakeRef(reinterpret_cast<const UInt8 *>(std::string(CFStringView(path)).c_str()),
                                       &ref, &folder) != noErr) {
    return false;
  }
  // When the caller asks for isDirectory, only that is answered, and the result is false without
  // the resource fork being read.
  if (isDirectory != nullptr) {
    *isDirectory = folder;
    return false;
  }
  FSCatalogInfo info{};
  if (FSGetCatalogInfo(&ref, kFSCatInfoRsrcSizes, &info, nullptr, nullptr, nullptr) != noErr) {
    return false;
  }
  // Only the fork's logical size is tested, so an empty resource fork counts as none.
  return info.rsrcLogicalSize > 0;
}

extern "C" CFStringRef FSSpecToNSStringPath(const FSSpec *fileSpec) {
  FSRef ref{};
  if (fileSpec == nullptr || FSpMakeFSRef(fileSpec, &ref) != noErr) return nullptr;
  return FSRefToNSStringPath(&ref);
}

extern "C" CFStringRef FSRefToNSStringPath(FSRef *ref) {
  if (ref == nullptr) return nullptr;
  // An alias that cannot be resolved leaves the reference naming the alias.
  FSResolveAliasFile(ref, true, nullptr, nullptr);
  // A successful alias resolution has already changed the caller's record to the target, so both
  // the record and the returned path name the target.
  const auto path = PathOfRef(*ref);
  return path ? MakeCFString(*path) : nullptr;
}

extern "C" CFStringRef NSStringPathResolveAliasesAndLinks(CFStringRef path) {
  if (path == nullptr) return nullptr;
  // Tilde and symbolic links are handled before the alias lookup, and again on the alias target
  // afterwards.
  const std::string resolved = ExpandedAndResolved(std::string(CFStringView(path)));
  FSRef ref{};
  if (FSPathMakeRef(reinterpret_cast<const UInt8 *>(resolved.c_str()), &ref, nullptr) != noErr) {
    // A path with no item behind it is answered in its expanded, resolved form rather than as a
    // failure.
    return MakeCFString(resolved);
  }
  FSResolveAliasFile(&ref, true, nullptr, nullptr);
  const auto target = PathOfRef(ref);
  return target ? MakeCFString(ExpandedAndResolved(*target)) : nullptr;
}

extern "C" CFURLRef NSStringPathToCFURL(CFStringRef path) {
  if (path == nullptr) return nullptr;
  return CFURLCreateWithFileSystemPath(nullptr, path, kCFURLPOSIXPathStyle, false);
}

extern "C" OSErr NSStringPathToFSSpec(CFStringRef path, FSSpec *outSpec) {
  if (path == nullptr || outSpec == nullptr) return paramErr;
  FSRef ref{};
  if (const OSStatus error = NSStringPathToFSRef(path, &ref); error != noErr) {
    return static_cast<OSErr>(error);
  }
  // A failed NSStringPathToFSRef status is narrowed to OSErr before it is returned.
  return FSRefMakeFSSpec(&ref, outSpec);
}

extern "C" OSErr FSRefMakeFSSpecPriv(const FSRef *ref, FSSpec *outSpec) {
  return FSRefMakeFSSpec(ref, outSpec);
}

extern "C" OSErr MakeFinderAliasAtPathFromSourcePath(CFStringRef aliasName, CFStringRef sourcePath,
                                                     CFStringRef folderPath, FSRef *outRef) {
  if (aliasName == nullptr || sourcePath == nullptr || folderPath == nullptr) {
    return kLibMissingArgErr;
  }
  FSRef source{}, folder{};
  if (const OSStatus error = NSStringPathToFSRef(sourcePath, &source); error != noErr) {
    return static_cast<OSErr>(error);
  }
  if (const OSStatus error = NSStringPathToFSRef(folderPath, &folder); error != noErr) {
    return static_cast<OSErr>(error);
  }
  return FSRefCreateFinderAliasFile(&source, &folder, aliasName, outRef);
}

extern "C" void RevealPathItemInFinder(CFStringRef path) {
  FSRef ref{};
  if (path == nullptr || NSStringPathToFSRef(path, &ref) != noErr) {
    // Any failure to find the item is signalled only by the alert sound.
    SysBeep(1);
    return;
  }
  FSRefRevealInFinder(&ref);
}
