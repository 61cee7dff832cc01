// The AppleDouble (version 2) format of companion files ("._NAME"), which keep
// what POSIX has no place for: Finder information, extended attributes in the
// platform's ATTR area, the comment, file dates and the resource fork. Decoding
// checks every offset and length against the file; encoding writes the layout
// the platform itself writes (Finder information first, resource fork last).
#pragma once

#include "platform/core/base_types.h"

#include <array>
#include <climits>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vigil::files {

enum CompanionEntryID : UInt32 {
  kEntryResourceFork = 2,
  kEntryComment = 4,
  kEntryFileDates = 8,
  kEntryFinderInfo = 9,
};

// An extended attribute of the ATTR area; the name is UTF-8 without its zero.
struct CompanionAttribute {
  std::string name;
  UInt16 flags = 0;
  std::vector<uint8_t> data;
  bool operator==(const CompanionAttribute &) const = default;
};

// An entry the layer does not interpret, kept as it is.
struct CompanionEntry {
  UInt32 id = 0;
  std::vector<uint8_t> data;
  bool operator==(const CompanionEntry &) const = default;
};

// Seconds relative to 2000-01-01 00:00:00 UTC; kUnknownCompanionDate when unknown.
inline constexpr SInt32 kUnknownCompanionDate = INT32_MIN;
struct CompanionDates {
  SInt32 creation = kUnknownCompanionDate;
  SInt32 modification = kUnknownCompanionDate;
  SInt32 backup = kUnknownCompanionDate;
  SInt32 access = kUnknownCompanionDate;
  bool operator==(const CompanionDates &) const = default;
};

// The attribute in which the platform keeps a Finder comment (a binary
// property list holding one string).
inline constexpr std::string_view kFinderCommentAttribute =
    "com.apple.metadata:kMDItemFinderComment";

struct Companion {
  std::array<uint8_t, 32> finderInfo{};  // FInfo + FXInfo, or DInfo + DXInfo
  std::vector<CompanionAttribute> attributes;
  std::optional<std::vector<uint8_t>> comment;  // the comment entry's bytes
  std::optional<CompanionDates> dates;
  std::vector<uint8_t> resourceFork;  // as stored; empty when there is none
  std::vector<CompanionEntry> otherEntries;

  bool operator==(const Companion &) const = default;

  // False when nothing here needs a file: zero Finder information, no
  // attributes, comment, dates or other entries, and a fork without resources.
  bool NeedsFile() const;
};

// Where an entry lies in a companion file.
struct CompanionEntryPlace {
  UInt32 id = 0;
  uint64_t offset = 0;
  uint64_t length = 0;
};

// Bytes enough for a header with the most entries a companion may list.
inline constexpr size_t kCompanionHeaderLimit = 26 + 15 * 12;

// The entries a version-2 AppleDouble header lists, each within a file of
// `fileSize` bytes and no ID twice; nothing for any other header. `header` is
// the file's start, at least the header and its descriptors.
std::optional<std::vector<CompanionEntryPlace>> CompanionEntryPlaces(std::span<const uint8_t> header,
                                                                     uint64_t fileSize);

// The companion that the bytes of a "._" file hold, or nothing when they are not
// a well-formed version-2 AppleDouble file.
std::optional<Companion> DecodeCompanion(std::span<const uint8_t> bytes);

// The bytes of a companion in the platform's layout.
std::vector<uint8_t> EncodeCompanion(const Companion &companion);

// The 286-byte resource fork without resources.
std::vector<uint8_t> EmptyResourceFork();

// Whether a stored resource fork holds no resources (no bytes at all, or a fork
// whose map lists no types and whose data area is empty).
bool ResourceForkIsEmpty(std::span<const uint8_t> fork);

// The Finder comment: the comment entry, else the comment attribute (as UTF-8,
// converted to Mac OS Roman where possible); nothing when there is neither.
std::optional<std::vector<uint8_t>> CompanionComment(const Companion &companion);

}  // namespace vigil::files
