/*
 * Reads and writes classic resource forks. ResourceInFork walks the header, map, type list and
 * reference list down to one resource's bytes, checking every offset against the area it points
 * into. AliasFork lays out a fork holding a single 'alis' 0 resource. Map offsets are relative to
 * the map or its type list, and data offsets are relative to the data area, so AliasFork's output
 * is one that ResourceInFork can read.
 */
#include "platform/files/alias_fork.hpp"

#include "platform/core/big_endian.hpp"

#include <algorithm>

namespace vigil::files {
namespace {

constexpr size_t kForkHeaderSize = 16;
constexpr size_t kMapHeaderSize = 28;
constexpr size_t kTypeEntrySize = 8;
constexpr size_t kReferenceSize = 12;

// Whether [offset, offset + length) lies within size bytes.
bool Fits(uint64_t offset, uint64_t length, size_t size) {
  // Testing offset first keeps size - offset from wrapping: Fits(10, 6, 16) holds, while Fits(10,
  // 7, 16) and Fits(20, 0, 16) fail.
  return offset <= size && length <= size - offset;
}

}  // namespace

std::optional<std::vector<UInt8>> ResourceInFork(std::span<const UInt8> fork, ResType type,
                                                 SInt16 id) {
  // The header holds the data offset, map offset, data length and map length, 4 bytes each.
  if (fork.size() < kForkHeaderSize) return std::nullopt;
  const uint64_t dataOffset = ReadBigEndian(fork.data(), 4);
  const uint64_t mapOffset = ReadBigEndian(fork.data() + 4, 4);
  const uint64_t dataLength = ReadBigEndian(fork.data() + 8, 4);
  const uint64_t mapLength = ReadBigEndian(fork.data() + 12, 4);
  if (!Fits(dataOffset, dataLength, fork.size()) || !Fits(mapOffset, mapLength, fork.size()) ||
      mapLength < kMapHeaderSize + 2) {
    return std::nullopt;
  }
  const std::span<const UInt8> map = fork.subspan(mapOffset, mapLength);
  // The type list offset, counted from the map's start.
  const uint64_t typeList = ReadBigEndian(map.data() + 24, 2);
  if (!Fits(typeList, 2, map.size())) return std::nullopt;
  // Counts are stored minus one; the mask turns a stored 0xFFFF into 0 types instead of 65536.
  const uint64_t typeCount = (ReadBigEndian(map.data() + typeList, 2) + 1) & 0xFFFF;
  for (uint64_t t = 0; t < typeCount; ++t) {
    const uint64_t entry = typeList + 2 + t * kTypeEntrySize;
    if (!Fits(entry, kTypeEntrySize, map.size())) return std::nullopt;
    if (ReadBigEndian(map.data() + entry, 4) != type) continue;
    // No mask here, so a stored 0xFFFF means 65536 references, each still bounds-checked before
    // use.
    const uint64_t count = ReadBigEndian(map.data() + entry + 4, 2) + 1;
    // The reference list offset is counted from the type list, not the map.
    const uint64_t references = typeList + ReadBigEndian(map.data() + entry + 6, 2);
    for (uint64_t r = 0; r < count; ++r) {
      const uint64_t reference = references + r * kReferenceSize;
      if (!Fits(reference, kReferenceSize, map.size())) return std::nullopt;
      if (static_cast<SInt16>(ReadBigEndian(map.data() + reference, 2)) != id) continue;
      // A reference holds the ID (2 bytes), name offset (2) and attributes (1), then a 3-byte data
      // offset counted from the data area.
      const uint64_t at = dataOffset + ReadBigEndian(map.data() + reference + 5, 3);
      if (!Fits(at, 4, fork.size()) || at + 4 > dataOffset + dataLength) return std::nullopt;
      const uint64_t length = ReadBigEndian(fork.data() + at, 4);
      // Both the length word and the bytes must lie inside the data area, not merely inside the
      // fork.
      if (!Fits(at + 4, length, dataOffset + dataLength)) return std::nullopt;
      return std::vector<UInt8>(fork.begin() + static_cast<ptrdiff_t>(at + 4),
                                fork.begin() + static_cast<ptrdiff_t>(at + 4 + length));
    }
    // Only the first entry of the wanted type is searched.
    return std::nullopt;
  }
  return std::nullopt;
}

std::vector<UInt8> AliasFork(std::span<const UInt8> record) {
  // The classic layout: a 256-byte header area, the data area (the record's
  // length and bytes), then the map with one type and one reference.
  constexpr size_t kDataOffset = 256;
  constexpr size_t kMapLength = kMapHeaderSize + 2 + kTypeEntrySize + kReferenceSize;
  const size_t dataLength = 4 + record.size();
  // For a 10-byte record this is 256 + 14 + 50 = 320 bytes.
  std::vector<UInt8> fork(kDataOffset + dataLength + kMapLength, 0);
  UInt8 *header = fork.data();
  WriteBigEndian(header, kDataOffset, 4);
  WriteBigEndian(header + 4, kDataOffset + dataLength, 4);
  WriteBigEndian(header + 8, dataLength, 4);
  WriteBigEndian(header + 12, kMapLength, 4);
  WriteBigEndian(header + kDataOffset, record.size(), 4);
  std::copy(record.begin(), record.end(), fork.begin() + kDataOffset + 4);
  UInt8 *map = header + kDataOffset + dataLength;
  // The map opens with a copy of the fork header.
  std::copy(header, header + kForkHeaderSize, map);
  WriteBigEndian(map + 24, kMapHeaderSize, 2);                     // the type list
  // The name list offset equals the map length, which places the empty name list at the map's end.
  WriteBigEndian(map + 26, kMapLength, 2);                         // the (empty) name list
  // Stored minus one, as ResourceInFork expects.
  WriteBigEndian(map + kMapHeaderSize, 0, 2);                      // one type
  WriteBigEndian(map + kMapHeaderSize + 2, kAliasResourceType, 4);
  WriteBigEndian(map + kMapHeaderSize + 6, 0, 2);                  // one resource
  WriteBigEndian(map + kMapHeaderSize + 8, 2 + kTypeEntrySize, 2); // its reference list
  UInt8 *reference = map + kMapHeaderSize + 2 + kTypeEntrySize;
  // The attributes and data offset stay zero, so the reference points at the record's length word
  // at the start of the data area.
  WriteBigEndian(reference, 0, 2);       // ID 0
  WriteBigEndian(reference + 2, 0xFFFF, 2);  // no name
  return fork;
}

}  // namespace vigil::files
