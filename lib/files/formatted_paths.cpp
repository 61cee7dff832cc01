/*
 * Builds an indented text listing of where an item lives. Optional zone and server lines come from
 * the volume's mount record, then there is one line per component of the item's full path, each
 * ending in a carriage return. FSpBuildFormattedPath drives it: AppendServerLines reports the
 * level the volume line must start at, and AppendFullPathLines continues from that level. Both
 * write into one growing temporary block through FSAppendFormattedPathSegment. ReadServerRecord
 * checks a record's length and name offsets before any name is read, and FSExtractServerPathInfo
 * relies on the same check.
 */
#include "lib/files/formatted_paths.hpp"
#include "lib/files/full_paths.h"

#include "platform/core/result_codes.h"
#include "platform/files/volume_mount_info.h"
#include "platform/memory/handles.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// A tag starts at this column when the indent and name leave room; longer lines push it right with
// no padding.
constexpr UInt32 kTagColumn = 42;
constexpr UInt32 kMaxLevel = 4096;

// Any other tag, including the 0 used for plain components, gives empty text and so no padding.
std::string_view TagText(OSType tag) {
  switch (tag) {
    case kFormattedPathZoneTag: return "(zone)";
    case kFormattedPathServerTag: return "(server)";
    case kFormattedPathVolumeTag: return "(volume)";
    default: return {};
  }
}

// The Pascal string at an offset of a record, when it lies wholly inside it.
std::optional<std::span<const UInt8>> NameInRecord(std::span<const UInt8> record, SInt16 offset) {
  if (offset <= 0 || static_cast<size_t>(offset) >= record.size()) return std::nullopt;
  const size_t length = record[static_cast<size_t>(offset)];
  // Worked: in a 20-byte record, offset 15 with length byte 4 passes (4 ≤ 20 − 15 − 1) and yields
  // 5 bytes; a length byte of 5 fails.
  if (length > record.size() - static_cast<size_t>(offset) - 1) return std::nullopt;
  // The span keeps the length byte, so it can be copied out as a Pascal string.
  return record.subspan(static_cast<size_t>(offset), length + 1);
}

struct ServerNames {
  std::optional<std::span<const UInt8>> zone, server, volume;
};

// The names of a file server's record; nothing for another kind of record or
// one whose length or offsets do not fit it.
std::optional<ServerNames> ReadServerRecord(std::span<const UInt8> record) {
  AFPVolMountInfo header{};
  constexpr size_t kHeaderSize = offsetof(AFPVolMountInfo, AFPData);
  if (record.size() < kHeaderSize) return std::nullopt;
  // The header is copied out because the byte span carries no alignment for AFPVolMountInfo.
  std::memcpy(&header, record.data(), kHeaderSize);
  if (header.media != AppleShareMediaType || header.length < static_cast<SInt16>(kHeaderSize) ||
      static_cast<size_t>(header.length) > record.size()) {
    return std::nullopt;
  }
  // From here on, names are checked against the record's own length rather than the buffer's.
  record = record.first(static_cast<size_t>(header.length));
  ServerNames names;
  for (const auto &[offset, name] : {std::pair{header.zoneNameOffset, &names.zone},
                                     std::pair{header.serverNameOffset, &names.server},
                                     std::pair{header.volNameOffset, &names.volume}}) {
    // An offset of 0 means the name is absent and is left unset; a nonzero offset that does not
    // fit rejects the whole record.
    if (offset == 0) continue;
    *name = NameInRecord(record, offset);
    if (!*name) return std::nullopt;
  }
  return names;
}

}  // namespace

namespace vigil::files {

OSErr AppendServerLines(std::span<const UInt8> mountRecord, Handle block, UInt32 *level) {
  *level = 0;
  const auto names = ReadServerRecord(mountRecord);
  // A record that is not a file server's, or is malformed, gives no lines, and that is not an
  // error.
  if (!names) return noErr;
  for (const auto &[name, tag] : {std::pair{names->zone, kFormattedPathZoneTag},
                                  std::pair{names->server, kFormattedPathServerTag}}) {
    // An empty name is skipped and uses no level.
    if (!name || (*name)[0] == 0) continue;
    if (const OSErr error = FSAppendFormattedPathSegment(
            nullptr, *level, reinterpret_cast<const char *>(name->data() + 1), (*name)[0], tag, block);
        error != noErr) {
      return error;
    }
    // Worked: with both zone and server written, the volume line starts at level 2.
    ++*level;
  }
  return noErr;
}

OSErr AppendFullPathLines(std::string_view fullPath, UInt32 level, Handle block) {
  // Only the first non-empty component, the volume, is tagged; the tag is cleared after it.
  OSType tag = kFormattedPathVolumeTag;
  while (!fullPath.empty()) {
    const size_t colon = fullPath.find(':');
    const std::string_view component = fullPath.substr(0, colon);
    fullPath = colon == std::string_view::npos ? "" : fullPath.substr(colon + 1);
    // Empty components, from "::" or a trailing ':', are skipped without using a level.
    if (component.empty()) continue;
    if (const OSErr error = FSAppendFormattedPathSegment(
            nullptr, level, component.data(), static_cast<UInt32>(component.size()), tag, block);
        error != noErr) {
      return error;
    }
    tag = 0;
    ++level;
  }
  return noErr;
}

}  // namespace vigil::files

extern "C" OSErr FSExtractServerPathInfo(const void *volMountInfo, StringPtr zone,
                                         StringPtr server, StringPtr volume) {
  if (volMountInfo == nullptr) return paramErr;
  // The record tells its own length.
  SInt16 length = 0;
  // The first two bytes hold the record's length; memcpy reads them from a pointer of any
  // alignment.
  std::memcpy(&length, volMountInfo, sizeof length);
  if (length <= 0) return paramErr;
  const auto names = ReadServerRecord(
      std::span(static_cast<const UInt8 *>(volMountInfo), static_cast<size_t>(length)));
  // Records that are not a file server's, or whose offsets do not fit, are refused here too.
  if (!names) return paramErr;
  for (const auto &[name, out] : {std::pair{names->zone, zone}, std::pair{names->server, server},
                                  std::pair{names->volume, volume}}) {
    // Each requested name present is copied with its length byte; an absent name leaves that
    // output untouched.
    if (out != nullptr && name) std::memcpy(out, name->data(), name->size());
  }
  return noErr;
}

extern "C" OSErr FSAppendFormattedPathSegment(void *, UInt32 level, const char *name,
                                              UInt32 nameLength, OSType tag, Handle block) {
  // A level beyond any path's depth would only ask for gigabytes of blanks.
  if (name == nullptr || nameLength == 0 || block == nullptr || level > kMaxLevel) return paramErr;
  const std::string_view tagText = TagText(tag);
  // The line is four spaces per level, then "* ", then the name.
  std::string line(4 * static_cast<size_t>(level), ' ');
  line += "* ";
  line.append(name, nameLength);
  if (!tagText.empty()) {
    // Signed 64-bit arithmetic keeps a long name or deep level from wrapping. Worked: level 1 with
    // a 10-character name gives 40 − 10 − 4 = 26 spaces, so the tag starts at column 42.
    const int64_t padding = int64_t{kTagColumn - 2} - nameLength - 4 * int64_t{level};
    if (padding > 0) line.append(static_cast<size_t>(padding), ' ');
    line += tagText;
  }
  line += '\r';
  const Size start = GetHandleSize(block);
  // A failed resize leaves the block at its old size, so MemError is checked before anything is
  // copied past start.
  SetHandleSize(block, start + static_cast<Size>(line.size()));
  if (const OSErr error = MemError(); error != noErr) return error;
  std::memcpy(*block + start, line.data(), line.size());
  return noErr;
}

extern "C" OSErr FSpBuildFormattedPath(const FSSpec *fileSpec, void *, Handle *outListing) {
  if (fileSpec == nullptr || outListing == nullptr) return paramErr;
  OSErr made = noErr;
  // The block starts empty and only grows by appended lines.
  Handle block = TempNewHandle(0, &made);
  if (block == nullptr) return memFullErr;
  // A volume without a mount record (or whose record cannot be read) has no
  // server lines.
  UInt32 level = 0;
  SInt16 size = 0;
  OSErr result = noErr;
  // Failures reading the mount record are ignored, and the listing then starts at level 0.
  if (GetVolMountInfoSize(fileSpec->vRefNum, &size) == noErr && size > 0) {
    std::vector<UInt8> record(static_cast<size_t>(size));
    if (GetVolMountInfo(fileSpec->vRefNum, record.data()) == noErr) {
      result = vigil::files::AppendServerLines(record, block, &level);
    }
  }
  Handle path = nullptr;
  if (result == noErr) result = FSpBuildFullPath(fileSpec, &path);
  if (result == noErr) {
    result = vigil::files::AppendFullPathLines(
        std::string_view(*path, static_cast<size_t>(GetHandleSize(path))), level, block);
  }
  // The path is freed on every outcome; on failure the listing is freed too, so the caller never
  // receives a partial block.
  if (path != nullptr) DisposeHandle(path);
  if (result != noErr) {
    DisposeHandle(block);
    return result;
  }
  *outListing = block;
  return noErr;
}

extern "C" OSErr FSpBuildFormattedPathString(const FSSpec *fileSpec, void *reserved,
                                             StringPtr listing) {
  if (listing == nullptr) return paramErr;
  Handle block = nullptr;
  if (const OSErr error = FSpBuildFormattedPath(fileSpec, reserved, &block); error != noErr) {
    return error;
  }
  // Listings over 255 bytes are cut to 255 and still return noErr.
  listing[0] = static_cast<UInt8>(std::min<Size>(GetHandleSize(block), 255));
  std::memcpy(listing + 1, *block, listing[0]);
  DisposeHandle(block);
  return noErr;
}
