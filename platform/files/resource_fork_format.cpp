/*
 * Reads and writes the resource-fork layout. ParseResourceFork checks the 16-byte header and
 * slices the map and data areas out of the fork. It then walks the type list and each type's
 * reference list into one flat vector of entries, and rejects any offset, length or count that
 * leaves its area. BuildResourceFork sizes every part first, then writes the header, type list,
 * reference lists, name list and data into one zero-filled buffer, starting a type entry for each
 * run of resources of one type. FindForkResource parses the whole fork on each call and copies the
 * data of the first match.
 */
#include "platform/files/resource_fork_format.hpp"

#include "platform/core/big_endian.hpp"

#include <algorithm>

namespace vigil::files {
namespace {

constexpr size_t kHeaderSize = 16;
constexpr size_t kMapHeaderSize = 28;  // the type list's count word follows
constexpr size_t kTypeEntrySize = 8;
constexpr size_t kReferenceSize = 12;
// The name offset that marks an unnamed resource, written by the builder and recognised by the
// reader.
constexpr UInt32 kNoName = 0xFFFF;
// The largest value a 3-byte data offset in a reference can hold.
constexpr size_t kMaxDataOffset = 0xFFFFFF;
// The largest value a 2-byte map offset can hold.
constexpr size_t kMaxMapOffset = 0xFFFF;

// Bounds-checked big-endian reads inside one span.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  // Written as a subtraction so that a huge offset plus size cannot wrap around. With 100 bytes,
  // Fits(90, 20) is false since 20 > 10, and Fits(100, 0) is true.
  bool Fits(size_t offset, size_t size) const {
    return offset <= bytes_.size() && size <= bytes_.size() - offset;
  }
  // Callers check Fits(offset, size) first; size is at most 4 here, so the value fits 32 bits.
  uint32_t At(size_t offset, size_t size) const {
    return static_cast<uint32_t>(ReadBigEndian(bytes_.data() + offset, size));
  }
  std::span<const uint8_t> Slice(size_t offset, size_t size) const {
    return bytes_.subspan(offset, size);
  }

 private:
  std::span<const uint8_t> bytes_;
};

// The name at an offset of the name list, or nothing when it leaves the map.
bool ReadName(const Reader &map, size_t nameList, uint32_t nameOffset,
              std::optional<std::string_view> *name) {
  // An unnamed resource leaves *name as it was (empty for a freshly sized entry) and still
  // succeeds.
  if (nameOffset == kNoName) return true;
  // Name offsets count from the name list: a length byte, then that many bytes. With nameList 100,
  // nameOffset 5 and a length of 3, bytes 106 to 108 must lie in the map.
  const size_t at = nameList + nameOffset;
  if (!map.Fits(at, 1)) return false;
  const size_t length = map.At(at, 1);
  if (!map.Fits(at + 1, length)) return false;
  const auto bytes = map.Slice(at + 1, length);
  *name = std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size());
  return true;
}

}  // namespace

std::optional<ForkMap> ParseResourceFork(std::span<const uint8_t> fork) {
  const Reader file(fork);
  if (!file.Fits(0, kHeaderSize)) return std::nullopt;
  // The header's four words: data offset, map offset, data length, map length.
  const size_t dataOffset = file.At(0, 4);
  const size_t mapOffset = file.At(4, 4);
  const size_t dataLength = file.At(8, 4);
  const size_t mapLength = file.At(12, 4);
  // Both areas must start past the header and lie inside the fork, and the map must hold its
  // 28-byte header plus the type count word.
  if (dataOffset < kHeaderSize || mapOffset < kHeaderSize || !file.Fits(dataOffset, dataLength) ||
      !file.Fits(mapOffset, mapLength) || mapLength < kMapHeaderSize + 2) {
    return std::nullopt;
  }
  const Reader map(fork.subspan(mapOffset, mapLength));
  const Reader data(fork.subspan(dataOffset, dataLength));
  ForkMap result;
  // The map is at least 30 bytes long here, so these header reads at 22, 24 and 26 fit; the two
  // list offsets count from the map's start.
  result.attributes = static_cast<UInt16>(map.At(22, 2));
  const size_t typeList = map.At(24, 2);
  const size_t nameList = map.At(26, 2);
  if (typeList < kMapHeaderSize || !map.Fits(typeList, 2) || nameList < kMapHeaderSize ||
      nameList > mapLength) {
    return std::nullopt;
  }
  // The stored count is one less than the number of types, so stored 2 means 3 types. Adding one
  // and masking turns 0xFFFF into 0, an empty list.
  const size_t typeCount = (map.At(typeList, 2) + 1) & 0xFFFF;
  // Reference lists must start after the type entries: a type list at 28 with 3 types gives 28 + 2
  // + 24 = 54.
  const size_t firstReference = typeList + 2 + typeCount * kTypeEntrySize;
  if (!map.Fits(typeList + 2, typeCount * kTypeEntrySize)) return std::nullopt;

  // Reference lists may only hold as many entries as the map has room for, so
  // that lists pointing at each other cannot multiply the work.
  size_t total = 0;
  for (size_t t = 0; t < typeCount; ++t) {
    // Each type's reference count is also stored minus one.
    total += map.At(typeList + 2 + t * kTypeEntrySize + 4, 2) + 1;
  }
  // With a 200-byte map and references starting at 54, at most 146 / 12 = 12 references pass. The
  // min keeps the subtraction from wrapping when the type entries end past the map.
  if (total * kReferenceSize > mapLength - std::min(firstReference, mapLength)) return std::nullopt;
  // Filled in place: the count is known and every entry is checked as it is read.
  result.entries.resize(total);
  // Advanced once per reference across all types; the counts read below are the same ones summed
  // into total, so the walk ends exactly at entries.end().
  auto resource = result.entries.begin();

  for (size_t t = 0; t < typeCount; ++t) {
    const size_t entry = typeList + 2 + t * kTypeEntrySize;
    const ResType type = map.At(entry, 4);
    const size_t count = map.At(entry + 4, 2) + 1;
    // Reference list offsets count from the type list, not from the map's start.
    const size_t references = typeList + map.At(entry + 6, 2);
    if (references < firstReference || !map.Fits(references, count * kReferenceSize)) {
      return std::nullopt;
    }
    for (size_t r = 0; r < count; ++r, ++resource) {
      const size_t at = references + r * kReferenceSize;
      resource->type = type;
      // Each 12-byte reference holds the ID, then the name offset at 2, the attributes byte at 4
      // and a 3-byte data-area offset at 5.
      resource->id = static_cast<SInt16>(map.At(at, 2));
      resource->attributes = static_cast<UInt8>(map.At(at + 4, 1));
      if (!ReadName(map, nameList, map.At(at + 2, 2), &resource->name)) return std::nullopt;
      const size_t offset = map.At(at + 5, 3);
      // Each resource's data begins with its own 4-byte length, which must fit the data area along
      // with the bytes it counts.
      if (!data.Fits(offset, 4)) return std::nullopt;
      const size_t length = data.At(offset, 4);
      if (!data.Fits(offset + 4, length)) return std::nullopt;
      // Stored relative to the whole fork and past the length word: a data area at 256 and an
      // offset of 10 give 270.
      resource->dataOffset = static_cast<UInt32>(dataOffset + offset + 4);
      resource->dataLength = static_cast<UInt32>(length);
    }
  }
  return result;
}

std::optional<std::vector<uint8_t>> BuildResourceFork(UInt16 mapAttributes,
                                                      std::span<const ForkResource> resources,
                                                      std::span<const uint8_t> reserved) {
  // Types in order of first appearance, each with its run of resources.
  std::vector<std::pair<ResType, size_t>> types;
  for (const ForkResource &resource : resources) {
    // A new type entry starts whenever the type changes, so one type split by another becomes two
    // entries.
    if (types.empty() || types.back().first != resource.type) types.emplace_back(resource.type, 0);
    ++types.back().second;
  }
  // The type count is stored minus one in 16 bits, so 65536 types is the most it can hold.
  if (types.size() > 0x10000) return std::nullopt;

  size_t dataLength = 0;
  for (const ForkResource &resource : resources) dataLength += 4 + resource.data.size();
  // The map holds its 28-byte header, the count word, the type entries, every reference, then the
  // names. Two types and three resources put references at 46 and names at 82.
  const size_t referencesStart = kMapHeaderSize + 2 + types.size() * kTypeEntrySize;
  const size_t nameList = referencesStart + resources.size() * kReferenceSize;
  size_t namesLength = 0;
  for (const ForkResource &resource : resources) {
    // Names are cut to 255 bytes, the most a length byte can count.
    if (resource.name != nullptr) namesLength += 1 + std::min<size_t>(resource.name->size(), 255);
  }
  const size_t mapLength = nameList + namesLength;
  // The name list's offset is a 16-bit map field, and the last name may run up to 256 bytes past
  // that limit. The header's lengths are 32-bit, so the whole fork must fit them.
  if (nameList > kMaxMapOffset || mapLength > kMaxMapOffset + 256 ||
      kForkDataStart + dataLength + mapLength > UINT32_MAX) {
    return std::nullopt;
  }

  // Zero-filled, so reserved bytes beyond `reserved` and the unused map header bytes stay zero.
  std::vector<uint8_t> fork(kForkDataStart + dataLength + mapLength, 0);
  const size_t mapOffset = kForkDataStart + dataLength;
  WriteBigEndian(fork.data(), kForkDataStart, 4);
  WriteBigEndian(fork.data() + 4, mapOffset, 4);
  WriteBigEndian(fork.data() + 8, dataLength, 4);
  WriteBigEndian(fork.data() + 12, mapLength, 4);
  // At most the 240 bytes between the header and the data area are copied.
  std::copy_n(reserved.begin(), std::min(reserved.size(), kForkDataStart - kHeaderSize),
              fork.begin() + kHeaderSize);

  uint8_t *map = fork.data() + mapOffset;
  WriteBigEndian(map + 22, mapAttributes & ~kForkChanged, 2);
  // The type list always follows the map header directly; the name list follows the last
  // reference.
  WriteBigEndian(map + 24, kMapHeaderSize, 2);
  WriteBigEndian(map + 26, nameList, 2);
  // With no resources, (0 - 1) & 0xFFFF gives 0xFFFF, which the parser reads back as zero types.
  WriteBigEndian(map + 28, (types.size() - 1) & 0xFFFF, 2);
  size_t reference = referencesStart;
  for (size_t t = 0; t < types.size(); ++t) {
    // A per-type count is stored minus one in 16 bits; returning here drops the partly written
    // buffer.
    if (types[t].second > 0x10000) return std::nullopt;
    uint8_t *entry = map + kMapHeaderSize + 2 + t * kTypeEntrySize;
    WriteBigEndian(entry, types[t].first, 4);
    WriteBigEndian(entry + 4, types[t].second - 1, 2);
    // Offsets count from the type list at 28, so the first list, at 30 + 8 × types, is stored as 2
    // + 8 × types.
    WriteBigEndian(entry + 6, reference - kMapHeaderSize, 2);
    reference += types[t].second * kReferenceSize;
  }

  size_t dataAt = 0;
  size_t nameAt = 0;
  reference = referencesStart;
  for (const ForkResource &resource : resources) {
    // Checked before each resource is placed, so the last one may start at no more than 0xFFFFFF
    // in the data area.
    if (dataAt > kMaxDataOffset) return std::nullopt;
    uint8_t *entry = map + reference;
    WriteBigEndian(entry, static_cast<UInt16>(resource.id), 2);
    WriteBigEndian(entry + 4, resource.attributes & ~kResourceChanged, 1);
    WriteBigEndian(entry + 5, dataAt, 3);
    if (resource.name == nullptr) {
      WriteBigEndian(entry + 2, kNoName, 2);
    } else {
      // Keeps every name offset at or below 0xFFFE, so none can equal kNoName.
      if (nameAt > kMaxMapOffset - 1) return std::nullopt;
      WriteBigEndian(entry + 2, nameAt, 2);
      const size_t length = std::min<size_t>(resource.name->size(), 255);
      map[nameList + nameAt] = static_cast<uint8_t>(length);
      std::copy_n(resource.name->begin(), length, map + nameList + nameAt + 1);
      nameAt += 1 + length;
    }
    reference += kReferenceSize;
    uint8_t *data = fork.data() + kForkDataStart + dataAt;
    // Each resource's 4-byte length followed by its bytes, as the parser reads them.
    WriteBigEndian(data, resource.data.size(), 4);
    std::copy(resource.data.begin(), resource.data.end(), data + 4);
    dataAt += 4 + resource.data.size();
  }
  return fork;
}

std::optional<std::vector<uint8_t>> FindForkResource(std::span<const uint8_t> fork, ResType type,
                                                     SInt16 id) {
  const auto map = ParseResourceFork(fork);
  if (!map) return std::nullopt;
  for (const ForkEntry &entry : map->entries) {
    if (entry.type == type && entry.id == id) {
      // The parse already checked that each entry's range lies inside the data area, so this slice
      // stays within the fork.
      const auto data = fork.subspan(entry.dataOffset, entry.dataLength);
      return std::vector<uint8_t>(data.begin(), data.end());
    }
  }
  return std::nullopt;
}

}  // namespace vigil::files
