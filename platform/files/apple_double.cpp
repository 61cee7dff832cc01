/*
 * Reads and writes AppleDouble companion files. CompanionEntryPlaces checks the header and
 * descriptor table. DecodeCompanion walks the checked places: it decodes the Finder information
 * with its optional ATTR area of extended attributes, plus the dates, comment and resource fork,
 * and keeps entries it does not know as raw bytes. EncodeCompanion writes the header and
 * descriptors, a Finder-information entry padded to a fixed minimum size, and then the other
 * entries with the resource fork last. It relies on FinderEntryLength and EncodeFinderEntry
 * computing the same layout. Offsets and lengths are checked against the file before the bytes
 * they name are read, and a damaged ATTR area rejects the whole file.
 */
#include "platform/files/apple_double.hpp"

#include "platform/core/big_endian.hpp"
#include "platform/files/binary_plist.hpp"
#include "platform/text/mac_roman.hpp"

#include <algorithm>
#include <cstring>

namespace vigil::files {
namespace {

constexpr UInt32 kMagic = 0x00051607;
constexpr UInt32 kVersion2 = 0x00020000;
constexpr std::string_view kFiller = "Mac OS X        ";
// 26 = magic 4 + version 4 + filler 16 + entry count 2, as EncodeCompanion writes them.
constexpr size_t kHeaderSize = 26;
// Each descriptor holds an ID, an offset and a length, 4 bytes each.
constexpr size_t kDescriptorSize = 12;
constexpr size_t kMaxEntries = 15;
static_assert(kCompanionHeaderLimit == kHeaderSize + kMaxEntries * kDescriptorSize);
constexpr size_t kFinderInfoSize = 32;

// The ATTR area follows the Finder information and two bytes of padding.
constexpr size_t kAttrAreaStart = kFinderInfoSize + 2;
constexpr UInt32 kAttrMagic = 0x41545452;  // 'ATTR'
// Magic, debug tag, total file size, data start and data length (4 bytes each), 12 reserved bytes,
// flags 2 and count 2, which puts the count at byte 34.
constexpr size_t kAttrHeaderSize = 36;
constexpr size_t kAttrEntryFixedSize = 11;  // offset, length, flags, name length
// The platform's Finder-information entry fills the file up to 4096 bytes when
// the resource fork is empty; writing the same size keeps its files' shape.
constexpr size_t kPlatformFinderEntrySize = 3760;

constexpr size_t kFileDatesSize = 16;

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
size_t AlignUp4(size_t value) { return (value + 3) & ~size_t{3}; }

// Attribute entries are 4-byte aligned from the ATTR area's start, which is
// itself 4-byte aligned in the file.
size_t AlignInFinderEntry(size_t offset) {
  // Example: offset 71 is 37 bytes past the area's start at 34; 37 rounds up to 40, which gives
  // 74.
  return kAttrAreaStart + AlignUp4(offset - kAttrAreaStart);
}

struct Span {
  size_t offset;
  size_t length;
};

// Reads the attributes of an ATTR area. `entry` is the Finder-information
// entry's place in the file; attribute entries lie inside it and their data
// inside the file. Nothing when the area is damaged.
std::optional<std::vector<CompanionAttribute>> DecodeAttributes(std::span<const uint8_t> file,
                                                                Span entry) {
  std::vector<CompanionAttribute> attributes;
  // DecodeFinderInfo calls this only for entries of at least 70 bytes that lie inside the file, so
  // the header and its count can be read.
  const uint8_t *area = file.data() + entry.offset + kAttrAreaStart;
  const size_t areaSize = entry.length - kAttrAreaStart;
  const size_t count = ReadBigEndian(area + 34, 2);
  size_t at = kAttrHeaderSize;
  for (size_t i = 0; i < count; ++i) {
    at = AlignUp4(at);
    // The comparison comes before the subtraction, so the check cannot wrap around.
    if (areaSize < at || areaSize - at < kAttrEntryFixedSize) return std::nullopt;
    const uint64_t offset = ReadBigEndian(area + at, 4);
    const uint64_t length = ReadBigEndian(area + at + 4, 4);
    const auto flags = static_cast<UInt16>(ReadBigEndian(area + at + 8, 2));
    const size_t nameLength = area[at + 10];
    at += kAttrEntryFixedSize;
    // A name needs a length of at least 1, must fit in the area and must end in a zero. The data
    // offset is checked before offset plus length, so that check cannot wrap either.
    if (nameLength == 0 || areaSize - at < nameLength || area[at + nameLength - 1] != 0 ||
        offset > file.size() || length > file.size() - offset) {
      return std::nullopt;
    }
    CompanionAttribute attribute;
    attribute.name.assign(reinterpret_cast<const char *>(area + at), nameLength - 1);
    // A zero inside the name would cut it short, so the area is treated as damaged.
    if (attribute.name.find('\0') != std::string::npos) return std::nullopt;
    attribute.flags = flags;
    attribute.data.assign(file.begin() + static_cast<ptrdiff_t>(offset),
                          file.begin() + static_cast<ptrdiff_t>(offset + length));
    attributes.push_back(std::move(attribute));
    at += nameLength;
  }
  return attributes;
}

// The place was already checked against the file size by CompanionEntryPlaces.
std::vector<uint8_t> Bytes(std::span<const uint8_t> file, Span entry) {
  return {file.begin() + static_cast<ptrdiff_t>(entry.offset),
          file.begin() + static_cast<ptrdiff_t>(entry.offset + entry.length)};
}

bool DecodeFinderInfo(std::span<const uint8_t> file, Span entry, Companion *companion) {
  // A short entry leaves the rest of the Finder information zero.
  std::copy_n(file.begin() + static_cast<ptrdiff_t>(entry.offset),
              std::min(entry.length, kFinderInfoSize), companion->finderInfo.begin());
  if (entry.length < kAttrAreaStart + kAttrHeaderSize ||
      ReadBigEndian(file.data() + entry.offset + kAttrAreaStart, 4) != kAttrMagic) {
    return true;  // no attribute area: the classic 32-byte form
  }
  auto attributes = DecodeAttributes(file, entry);
  // A damaged attribute area makes DecodeCompanion reject the whole file.
  if (!attributes) return false;
  companion->attributes = std::move(*attributes);
  return true;
}

// The Finder-information entry: Finder information, padding, the ATTR area
// (header, entries, data) and free space. `entryOffset` is the entry's place in
// the file and `fileSize` the whole file's size.
std::vector<uint8_t> EncodeFinderEntry(const Companion &companion, size_t entryOffset,
                                       size_t entryLength, size_t fileSize) {
  // Finder information is followed by two zero bytes of padding, 34 bytes in all.
  std::vector<uint8_t> entry(companion.finderInfo.begin(), companion.finderInfo.end());
  entry.resize(kAttrAreaStart);
  AppendBigEndian(entry, kAttrMagic, 4);
  AppendBigEndian(entry, 0, 4);  // debug tag
  AppendBigEndian(entry, fileSize, 4);
  const size_t dataStartAt = entry.size();
  // The data start depends on the lengths of the names, so it is filled in once the entries are
  // laid out.
  AppendBigEndian(entry, 0, 4);  // data start, filled in below
  size_t dataLength = 0;
  for (const CompanionAttribute &attribute : companion.attributes) dataLength += attribute.data.size();
  AppendBigEndian(entry, dataLength, 4);
  entry.resize(entry.size() + 12);  // reserved
  AppendBigEndian(entry, 0, 2);     // flags
  AppendBigEndian(entry, companion.attributes.size(), 2);

  std::vector<size_t> offsetFields;
  for (const CompanionAttribute &attribute : companion.attributes) {
    entry.resize(AlignInFinderEntry(entry.size()));
    offsetFields.push_back(entry.size());
    AppendBigEndian(entry, 0, 4);
    AppendBigEndian(entry, attribute.data.size(), 4);
    AppendBigEndian(entry, attribute.flags, 2);
    entry.push_back(static_cast<uint8_t>(attribute.name.size() + 1));
    entry.insert(entry.end(), attribute.name.begin(), attribute.name.end());
    entry.push_back(0);
  }
  entry.resize(AlignInFinderEntry(entry.size()));
  // Every offset written into the ATTR area is a file offset: entryOffset plus the position inside
  // this entry.
  WriteBigEndian(entry.data() + dataStartAt, entryOffset + entry.size(), 4);
  for (size_t i = 0; i < companion.attributes.size(); ++i) {
    const auto &data = companion.attributes[i].data;
    WriteBigEndian(entry.data() + offsetFields[i], entryOffset + entry.size(), 4);
    entry.insert(entry.end(), data.begin(), data.end());
  }
  // The layout is the one FinderEntryLength computes, so this resize only adds zeroed free space
  // and never cuts anything off.
  entry.resize(entryLength);
  return entry;
}

// The length of the Finder-information entry with everything in it.
size_t FinderEntryLength(const Companion &companion) {
  // Must follow EncodeFinderEntry step for step: a 70-byte start, then for each attribute an
  // aligned 11 bytes plus the name and its zero, then alignment and the data. With no attributes
  // this is 70, raised to 3760.
  size_t length = kAttrAreaStart + kAttrHeaderSize;
  for (const CompanionAttribute &attribute : companion.attributes) {
    length = AlignInFinderEntry(length) + kAttrEntryFixedSize + attribute.name.size() + 1;
  }
  length = AlignInFinderEntry(length);
  for (const CompanionAttribute &attribute : companion.attributes) length += attribute.data.size();
  return std::max(length, kPlatformFinderEntrySize);
}

}  // namespace

bool Companion::NeedsFile() const {
  return std::any_of(finderInfo.begin(), finderInfo.end(), [](uint8_t b) { return b != 0; }) ||
         !attributes.empty() || comment.has_value() || dates.has_value() ||
         !otherEntries.empty() || !ResourceForkIsEmpty(resourceFork);
}

std::optional<std::vector<CompanionEntryPlace>> CompanionEntryPlaces(std::span<const uint8_t> header,
                                                                     uint64_t fileSize) {
  if (header.size() < kHeaderSize || ReadBigEndian(header.data(), 4) != kMagic ||
      ReadBigEndian(header.data() + 4, 4) != kVersion2) {
    return std::nullopt;
  }
  const size_t count = ReadBigEndian(header.data() + 24, 2);
  // Between 1 and 15 entries are allowed, and the whole descriptor table must be present.
  if (count == 0 || count > kMaxEntries || header.size() < kHeaderSize + count * kDescriptorSize) {
    return std::nullopt;
  }
  std::vector<CompanionEntryPlace> places;
  places.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t *descriptor = header.data() + kHeaderSize + i * kDescriptorSize;
    const CompanionEntryPlace place{static_cast<UInt32>(ReadBigEndian(descriptor, 4)),
                                    ReadBigEndian(descriptor + 4, 4), ReadBigEndian(descriptor + 8, 4)};
    // Written as a subtraction so that offset plus length cannot overflow.
    if (place.offset > fileSize || place.length > fileSize - place.offset) return std::nullopt;
    // Two entries of one ID leave it unclear which one holds.
    const auto sameID = [&](const CompanionEntryPlace &other) { return other.id == place.id; };
    if (std::any_of(places.begin(), places.end(), sameID)) return std::nullopt;
    places.push_back(place);
  }
  return places;
}

std::optional<Companion> DecodeCompanion(std::span<const uint8_t> file) {
  // The whole file serves as the header, and its size bounds every entry.
  const auto places = CompanionEntryPlaces(file, file.size());
  if (!places) return std::nullopt;
  Companion companion;
  // An entry that is absent keeps its default: zero Finder information, no comment or dates, and
  // an empty fork.
  for (const CompanionEntryPlace &place : *places) {
    const UInt32 id = place.id;
    const Span entry{static_cast<size_t>(place.offset), static_cast<size_t>(place.length)};
    switch (id) {
      case kEntryFinderInfo:
        if (!DecodeFinderInfo(file, entry, &companion)) return std::nullopt;
        break;
      case kEntryResourceFork:
        companion.resourceFork = Bytes(file, entry);
        break;
      case kEntryComment:
        companion.comment = Bytes(file, entry);
        break;
      case kEntryFileDates:
        if (entry.length == kFileDatesSize) {
          const uint8_t *at = file.data() + entry.offset;
          companion.dates = CompanionDates{static_cast<SInt32>(ReadBigEndian(at, 4)),
                                           static_cast<SInt32>(ReadBigEndian(at + 4, 4)),
                                           static_cast<SInt32>(ReadBigEndian(at + 8, 4)),
                                           static_cast<SInt32>(ReadBigEndian(at + 12, 4))};
          break;
        }
        [[fallthrough]];  // a dates entry of another size is kept as it is
      default:
        // Unknown entries are kept in file order and are written back after the dates.
        companion.otherEntries.push_back({id, Bytes(file, entry)});
        break;
    }
  }
  return companion;
}

std::vector<uint8_t> EncodeCompanion(const Companion &companion) {
  std::vector<std::pair<UInt32, std::vector<uint8_t>>> entries;
  if (companion.comment) entries.emplace_back(kEntryComment, *companion.comment);
  if (companion.dates) {
    std::vector<uint8_t> dates;
    for (SInt32 date : {companion.dates->creation, companion.dates->modification,
                        companion.dates->backup, companion.dates->access}) {
      AppendBigEndian(dates, static_cast<UInt32>(date), 4);
    }
    entries.emplace_back(kEntryFileDates, std::move(dates));
  }
  for (const CompanionEntry &entry : companion.otherEntries) entries.emplace_back(entry.id, entry.data);
  // A resource fork is always written; an empty one becomes the 286-byte fork without resources.
  entries.emplace_back(kEntryResourceFork, companion.resourceFork.empty() ? EmptyResourceFork()
                                                                          : companion.resourceFork);

  // The +1 is for the Finder-information entry, which is listed and stored first. Its ATTR area
  // then starts at 26 + 12n + 34, always a multiple of 4.
  const size_t entryCount = entries.size() + 1;
  // Example: with only an empty fork, entryCount is 2, finderOffset is 50, the Finder entry takes
  // 3760 bytes and the fork 286, for 4096 bytes in all.
  const size_t finderOffset = kHeaderSize + entryCount * kDescriptorSize;
  const size_t finderLength = FinderEntryLength(companion);
  size_t fileSize = finderOffset + finderLength;
  for (const auto &entry : entries) fileSize += entry.second.size();

  std::vector<uint8_t> file;
  file.reserve(fileSize);
  AppendBigEndian(file, kMagic, 4);
  AppendBigEndian(file, kVersion2, 4);
  file.insert(file.end(), kFiller.begin(), kFiller.end());
  AppendBigEndian(file, entryCount, 2);
  AppendBigEndian(file, kEntryFinderInfo, 4);
  AppendBigEndian(file, finderOffset, 4);
  AppendBigEndian(file, finderLength, 4);
  // Data offsets follow the Finder entry in descriptor order, the same order the data is appended
  // below.
  size_t offset = finderOffset + finderLength;
  for (const auto &[id, data] : entries) {
    AppendBigEndian(file, id, 4);
    AppendBigEndian(file, offset, 4);
    AppendBigEndian(file, data.size(), 4);
    offset += data.size();
  }
  // fileSize must already be final here, because it is written into the ATTR header.
  const auto finder = EncodeFinderEntry(companion, finderOffset, finderLength, fileSize);
  file.insert(file.end(), finder.begin(), finder.end());
  for (const auto &entry : entries) file.insert(file.end(), entry.second.begin(), entry.second.end());
  return file;
}

std::vector<uint8_t> EmptyResourceFork() {
  // 286 bytes = 256 bytes before the map plus a 30-byte map; the data length at byte 8 stays zero.
  std::vector<uint8_t> fork(286, 0);
  WriteBigEndian(fork.data(), 256, 4);       // data offset
  WriteBigEndian(fork.data() + 4, 256, 4);   // map offset
  WriteBigEndian(fork.data() + 12, 30, 4);   // map length
  WriteBigEndian(fork.data() + 256 + 24, 28, 2);      // type list offset
  WriteBigEndian(fork.data() + 256 + 26, 30, 2);      // name list offset
  WriteBigEndian(fork.data() + 256 + 28, 0xFFFF, 2);  // no types
  return fork;
}

bool ResourceForkIsEmpty(std::span<const uint8_t> fork) {
  if (fork.empty()) return true;
  // A fork that is not empty but is too short to hold a header counts as holding resources, so
  // NeedsFile keeps it.
  if (fork.size() < 16) return false;
  const uint64_t dataLength = ReadBigEndian(fork.data() + 8, 4);
  const uint64_t mapOffset = ReadBigEndian(fork.data() + 4, 4);
  if (dataLength != 0 || mapOffset > fork.size() || fork.size() - mapOffset < 30) return false;
  const uint64_t typeList = ReadBigEndian(fork.data() + mapOffset + 24, 2);
  // typeList is counted from the map. The check leaves two bytes to read, and it cannot wrap
  // because at least 30 bytes follow mapOffset. Trace for EmptyResourceFork: map at 256, 30 bytes,
  // typeList 28, and the bytes at 284 hold 0xFFFF, so the fork is empty.
  if (typeList > fork.size() - mapOffset - 2) return false;
  return ReadBigEndian(fork.data() + mapOffset + typeList, 2) == 0xFFFF;
}

std::optional<std::vector<uint8_t>> CompanionComment(const Companion &companion) {
  // A comment entry takes precedence over the attribute.
  if (companion.comment) return companion.comment;
  for (const CompanionAttribute &attribute : companion.attributes) {
    if (attribute.name != kFinderCommentAttribute) continue;
    const auto utf8 = StringFromBinaryPlist(attribute.data);
    // Only the first attribute with this name is used; if its property list cannot be read, the
    // result is nothing and no later attribute is tried.
    if (!utf8) return std::nullopt;
    if (const auto roman = text::Utf8ToMacRoman(*utf8)) {
      return std::vector<uint8_t>(roman->begin(), roman->end());
    }
    // Text that Mac OS Roman cannot hold is returned as UTF-8 bytes.
    return std::vector<uint8_t>(utf8->begin(), utf8->end());
  }
  return std::nullopt;
}

}  // namespace vigil::files
