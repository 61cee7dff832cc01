/*
 * Converts between triples (volume, parent ID, name) and colon-separated full paths. FullPath
 * resolves an item through its host path and climbs folder by folder, prefixing each ancestor's
 * catalog name until a volume root is reached. SpecFromFullPath finds the volume whose root
 * matches the first component, then walks each later component on the host file system. The
 * exported routines wrap these two as a handle, a bounded buffer or a Pascal string. The remaining
 * routines take the last name of a path, turn a C string into a triple, and give a malloc'd host
 * path.
 */
#include "lib/files/full_paths.h"

#include "platform/core/lexical_path.hpp"
#include "platform/core/result_codes.h"
#include "platform/files/catalog.h"
#include "platform/files/item_locator.hpp"
#include "platform/files/item_names.hpp"
#include "platform/files/volume_table.hpp"
#include "platform/memory/handles.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The first byte is the length; the bytes after it are the name.
std::string PascalText(const unsigned char *name) {
  return std::string(reinterpret_cast<const char *>(name + 1), name[0]);
}

// The full path of a triple, as bytes.
OSErr FullPath(const FSSpec &fileSpec, std::string *fullPath) {
  // A parent of fsRtParID names a volume root, whose path is its name plus ':' with no disk
  // access.
  if (fileSpec.parID == fsRtParID) {
    *fullPath = PascalText(fileSpec.name) + ":";
    return noErr;
  }
  std::string path;
  struct stat status {};
  const OSErr located = vigil::files::PathFromSpec(&fileSpec, &path, &status);
  // A missing item is allowed, but the climb below still uses path, so PathFromSpec must set it in
  // that case too.
  if (located != noErr && located != fnfErr) return located;
  // An existing item is named as the catalog holds it; one yet to be made as
  // the triple names it.
  FSSpec named = fileSpec;
  if (located == noErr) {
    if (const OSErr error = vigil::files::SpecFromCanonicalPath(path, &named); error != noErr) {
      return error;
    }
    // The path's item may be a volume's root (an empty name in the triple).
    if (named.parID == fsRtParID) {
      *fullPath = PascalText(named.name) + ":";
      return noErr;
    }
  }
  std::string result = PascalText(named.name);
  // Folders end in ':'. Worked: folder "Docs" on volume "Disk" gives "Disk:Docs:".
  if (located == noErr && S_ISDIR(status.st_mode)) result += ':';
  // Each pass moves one folder up and prefixes that folder's catalog name; the root check comes
  // before the "/" check, so a volume rooted at "/" still ends the climb.
  for (std::string folder = vigil::FolderOfPath(path);; folder = vigil::FolderOfPath(folder)) {
    FSSpec ancestor{};
    if (const OSErr error = vigil::files::SpecFromCanonicalPath(folder, &ancestor); error != noErr) {
      return error;
    }
    result.insert(0, PascalText(ancestor.name) + ":");
    if (ancestor.parID == fsRtParID) break;
    if (folder == "/") return nsvErr;  // no volume holds it
  }
  *fullPath = std::move(result);
  return noErr;
}

// The item a full path names: the volume by its name, then each folder.
OSErr SpecFromFullPath(std::string_view fullPath, FSSpec *outSpec) {
  const size_t colon = fullPath.find(':');
  const std::string_view volumeName = fullPath.substr(0, colon);
  // The volume name must fit a Pascal string: 1 to 255 bytes.
  if (volumeName.empty() || volumeName.size() > 255) return bdNamErr;
  std::string current;
  // Each mounted volume is tried with the name in a root triple, and the first one VolumeRootPath
  // accepts is used.
  for (const vigil::files::Volume &volume : vigil::files::MountedVolumes()) {
    FSSpec root{};
    root.vRefNum = volume.refNum;
    root.parID = fsRtParID;
    vigil::files::StorePascalName(volumeName, root.name, sizeof root.name);
    if (vigil::files::VolumeRootPath(root, &current, nullptr) == noErr) break;
    current.clear();
  }
  if (current.empty()) return nsvErr;
  std::string_view rest = colon == std::string_view::npos ? "" : fullPath.substr(colon + 1);
  while (!rest.empty()) {
    const size_t next = rest.find(':');
    const std::string_view component = rest.substr(0, next);
    rest = next == std::string_view::npos ? "" : rest.substr(next + 1);
    // A trailing ':' leaves rest empty before any empty component, so it does not climb.
    if (component.empty()) {  // "::" climbs to the folder above
      current = vigil::FolderOfPath(current);
      continue;
    }
    if (component.size() > 255) return bdNamErr;
    Str255 name;
    vigil::files::StorePascalName(component, name, sizeof name);
    std::string path;
    struct stat status {};
    const OSErr found = vigil::files::PathInFolder(current, name, &path, &status);
    // Only the last component may be missing; its triple is still filled and fnfErr is returned.
    if (found == fnfErr && rest.empty()) {
      // Only the item is missing: its triple is still made.
      const OSErr made = vigil::files::SpecFromCanonicalPath(path, outSpec);
      return made == noErr ? OSErr(fnfErr) : made;
    }
    // A missing intermediate component is reported as dirNFErr, not fnfErr.
    if (found != noErr) return found == fnfErr ? OSErr(dirNFErr) : found;
    // Every component before the last must be a folder.
    if (!rest.empty() && !S_ISDIR(status.st_mode)) return dirNFErr;
    current = path;
  }
  return vigil::files::SpecFromCanonicalPath(current, outSpec);
}

}  // namespace

extern "C" OSErr FSpBuildFullPath(const FSSpec *fileSpec, Handle *outPath) {
  if (fileSpec == nullptr) return paramErr;
  std::string path;
  if (const OSErr error = FullPath(*fileSpec, &path); error != noErr) return error;
  // A null outPath only checks that the path can be built.
  if (outPath == nullptr) return noErr;
  OSErr made = noErr;
  Handle block = TempNewHandle(static_cast<Size>(path.size()), &made);
  // If TempNewHandle fails without reporting an error, memFullErr is returned.
  if (block == nullptr) return made != noErr ? made : OSErr(memFullErr);
  std::memcpy(*block, path.data(), path.size());
  *outPath = block;
  return noErr;
}

extern "C" OSErr FSpBuildFullPathText(const FSSpec *fileSpec, UInt32 maxLength, char *buffer,
                                      UInt32 *outLength) {
  // A null buffer is allowed only with maxLength 0; then nothing is copied and the length is 0.
  if (fileSpec == nullptr || (buffer == nullptr && maxLength != 0)) return paramErr;
  std::string path;
  if (const OSErr error = FullPath(*fileSpec, &path); error != noErr) return error;
  // The path is cut to maxLength, and *outLength reports the bytes copied, not the full length.
  const size_t length = std::min<size_t>(path.size(), maxLength);
  std::memcpy(buffer, path.data(), length);
  if (outLength != nullptr) *outLength = static_cast<UInt32>(length);
  return noErr;
}

extern "C" OSErr FSpBuildFullPathString(const FSSpec *fileSpec, StringPtr fullPath) {
  if (fullPath == nullptr) return paramErr;
  UInt32 length = 0;
  // The text is written right after the length byte, at most 255 bytes.
  if (const OSErr error = FSpBuildFullPathText(fileSpec, 255, reinterpret_cast<char *>(fullPath + 1),
                                               &length);
      error != noErr) {
    return error;
  }
  fullPath[0] = static_cast<UInt8>(length);
  return noErr;
}

extern "C" OSErr ExtractFilenameFromPathname(ConstStr255Param pathname, StringPtr outName) {
  if (outName == nullptr) return paramErr;
  outName[0] = 0;
  if (pathname == nullptr || pathname[0] == 0) return notAFileErr;
  std::string_view path(reinterpret_cast<const char *>(pathname + 1), pathname[0]);
  // A trailing ':' marks a folder; it is dropped so the folder's own name can be found.
  const bool trailing = path.back() == ':';
  if (trailing) path.remove_suffix(1);
  const size_t last = path.rfind(':');
  // Worked: "Disk:" leaves "Disk" with no colon, which is refused as a volume. "a::" leaves "a:",
  // which ends in ':' and is refused. "Disk:Docs:" gives "Docs".
  if ((trailing && (path.empty() || path.back() == ':')) ||
      (trailing && last == std::string_view::npos)) {
    return notAFileErr;
  }
  // Without any colon, the whole string is the name.
  const std::string_view name = last == std::string_view::npos ? path : path.substr(last + 1);
  outName[0] = static_cast<UInt8>(name.size());
  std::memcpy(outName + 1, name.data(), name.size());
  return noErr;
}

extern "C" OSErr MakeFSSpecFromFullPath(UInt32 length, const void *fullPath, FSSpec *outSpec) {
  if (outSpec == nullptr || (fullPath == nullptr && length != 0)) return paramErr;
  // A zero length with null data gives an empty path, which the volume-name check refuses as
  // bdNamErr.
  return SpecFromFullPath(std::string_view(static_cast<const char *>(fullPath), length), outSpec);
}

extern "C" OSErr ANSIFilenameToFSSpec(const char *filename, FSSpec *outSpec) {
  if (filename == nullptr || outSpec == nullptr) return paramErr;
  Str255 name;
  vigil::files::StorePascalName(filename, name, sizeof name);
  // The whole C string becomes one Pascal name, resolved by FSMakeFSSpec with volume 0 and folder
  // 0.
  return FSMakeFSSpec(0, 0, name, outSpec);
}

extern "C" OSErr FSRefMakePathCopy(const FSRef *ref, char **outPath) {
  if (outPath == nullptr) return paramErr;
  FSCatalogInfo info{};
  // This only checks that ref names an item before any buffer is allocated; the node flags are not
  // used.
  if (const OSErr error = FSGetCatalogInfo(ref, kFSCatInfoNodeFlags, &info, nullptr, nullptr, nullptr);
      error != noErr) {
    return error;
  }
  // Only a path too long for the buffer is worth a larger one.
  for (size_t size = 1024;; size *= 2) {
    auto *buffer = static_cast<char *>(std::malloc(size));
    if (buffer == nullptr) return memFullErr;
    const OSStatus made = FSRefMakePath(ref, reinterpret_cast<UInt8 *>(buffer), static_cast<UInt32>(size));
    if (made == noErr) {
      *outPath = buffer;
      return noErr;
    }
    // Each buffer is freed before the retry or the error return.
    std::free(buffer);
    if (made != pathTooLongErr || size > UINT32_MAX / 2) return static_cast<OSErr>(made);
  }
}
