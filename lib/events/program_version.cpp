/*
 * Reads a program's version from the AppleDouble companion file stored beside it.
 * VersionOfProgramFile turns the FSSpec into a path, reads "._NAME" from the same folder into
 * memory, and passes the bytes to VersionInCompanion. ResourceFork then locates the resource-fork
 * entry in the AppleDouble header, and VersionInFork follows the fork's map from type list to
 * reference list to the data area. Each parsing read goes through Read or Slice, which answer
 * nothing rather than touch bytes past the end, and a failed read in the fork or its entry table
 * becomes mapReadErr.
 */
#include "lib/events/program_version.hpp"

#include "platform/core/four_char_code.h"
#include "platform/core/lexical_path.hpp"
#include "platform/core/result_codes.h"
#include "platform/files/item_locator.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

namespace vigil::events {
namespace {

// The first four bytes of an AppleDouble file; anything else is refused before any entry is read.
constexpr UInt32 kAppleDoubleMagic = 0x00051607;
// Entry ID of the resource fork in the AppleDouble entry table.
constexpr UInt32 kResourceForkEntry = 2;
constexpr FourCharCode kVersionType = VIGIL_FOUR_CHAR_CODE('v', 'e', 'r', 's');
constexpr SInt16 kVersionID = 1;
// Cap on the bytes gathered from a companion; the read loop stops once at least this many are
// held.
constexpr size_t kLongestCompanion = 16 * 1024 * 1024;

// Big-endian reads that answer nothing past the end.
std::optional<UInt32> Read(std::span<const UInt8> data, size_t offset, size_t size) {
  // Checking offset first keeps data.size() - offset from wrapping; size is at most 4 at every
  // call, so the value fits in UInt32.
  if (offset > data.size() || size > data.size() - offset) return std::nullopt;
  UInt32 value = 0;
  // Bytes 00 05 16 07 at offset with size 4 give 0x00051607.
  for (size_t i = 0; i < size; ++i) value = value << 8 | data[offset + i];
  return value;
}

// The bytes at offset and length within data, or nothing when they run out.
std::optional<std::span<const UInt8>> Slice(std::span<const UInt8> data, UInt64 offset, UInt64 length) {
  if (offset > data.size() || length > data.size() - offset) return std::nullopt;
  return data.subspan(offset, length);
}

// Answers nothing for a wrong magic number, a cut entry or a fork running past the end. It answers
// an empty span when no entry is the resource fork, or when the bytes are too few to hold the
// entry count.
std::optional<std::span<const UInt8>> ResourceFork(std::span<const UInt8> companion) {
  if (Read(companion, 0, 4) != kAppleDoubleMagic) return std::nullopt;
  const auto count = Read(companion, 24, 2);
  for (UInt32 entry = 0; count && entry < *count; ++entry) {
    // Entries follow the 26-byte header (magic, version, filler, count), 12 bytes each: ID,
    // offset, length. The second entry starts at byte 38.
    const size_t at = 26 + size_t{entry} * 12;
    const auto id = Read(companion, at, 4);
    const auto offset = Read(companion, at + 4, 4);
    const auto length = Read(companion, at + 8, 4);
    if (!id || !offset || !length) return std::nullopt;
    if (*id == kResourceForkEntry) return Slice(companion, *offset, *length);
  }
  return std::span<const UInt8>();
}

// The fork header gives the offsets and lengths of the data area and the map, counted from the
// fork's start. The type list offset at map byte 24 is counted from the map, and each type's
// reference list offset is counted from the type list.
OSErr VersionInFork(std::span<const UInt8> fork, UInt32 *version) {
  const auto dataOffset = Read(fork, 0, 4);
  const auto mapOffset = Read(fork, 4, 4);
  const auto dataLength = Read(fork, 8, 4);
  const auto mapLength = Read(fork, 12, 4);
  if (!dataOffset || !mapOffset || !dataLength || !mapLength) return mapReadErr;
  const auto data = Slice(fork, *dataOffset, *dataLength);
  const auto map = Slice(fork, *mapOffset, *mapLength);
  if (!data || !map) return mapReadErr;
  const auto typeListOffset = Read(*map, 24, 2);
  const auto typesLessOne = typeListOffset ? Read(*map, *typeListOffset, 2) : std::nullopt;
  if (!typesLessOne) return mapReadErr;
  // The stored count is one less than the number of types, so 0 means one type, and 0xFFFF wraps
  // to 0 so the loop is skipped.
  const UInt32 types = (*typesLessOne + 1) & 0xFFFF;  // 0xFFFF: none
  for (UInt32 type = 0; type < types; ++type) {
    const size_t at = *typeListOffset + 2 + size_t{type} * 8;
    const auto code = Read(*map, at, 4);
    const auto resourcesLessOne = Read(*map, at + 4, 2);
    const auto references = Read(*map, at + 6, 2);
    if (!code || !resourcesLessOne || !references) return mapReadErr;
    if (*code != kVersionType) continue;
    for (UInt32 index = 0; index <= *resourcesLessOne; ++index) {
      // Each reference is 12 bytes: the ID at 0, then the name offset and attributes, then at 5
      // the 3-byte data offset counted from the data area's start.
      const size_t reference = *typeListOffset + *references + size_t{index} * 12;
      const auto id = Read(*map, reference, 2);
      const auto offset = Read(*map, reference + 5, 3);
      if (!id || !offset) return mapReadErr;
      if (static_cast<SInt16>(*id) != kVersionID) continue;
      // Resource data begins with its own 4-byte length; data shorter than four bytes cannot hold
      // the version and counts as damage.
      const auto length = Read(*data, *offset, 4);
      const auto value = length && *length >= 4 ? Read(*data, *offset + 4, 4) : std::nullopt;
      if (!value) return mapReadErr;
      *version = *value;
      return noErr;
    }
  }
  return resNotFound;
}

std::optional<std::vector<UInt8>> ReadCompanion(const std::string &path) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return std::nullopt;
  std::vector<UInt8> bytes;
  UInt8 buffer[8192];
  ssize_t count;
  // Reads in 8 KB blocks until end of file, a read error, or at least kLongestCompanion bytes. A
  // file cut off by the cap keeps the bytes read so far.
  while ((count = read(file, buffer, sizeof buffer)) > 0 && bytes.size() < kLongestCompanion) {
    bytes.insert(bytes.end(), buffer, buffer + count);
  }
  close(file);
  // count is negative only when read failed; otherwise the loop ended with 0 at end of file or a
  // positive count at the cap.
  if (count < 0) return std::nullopt;
  return bytes;
}

}  // namespace

OSErr VersionInCompanion(std::span<const UInt8> companion, UInt32 *version) {
  const auto fork = ResourceFork(companion);
  if (!fork) return mapReadErr;
  // An AppleDouble fork entry of length zero, as in Companion({}) in the tests, is treated as no
  // fork.
  if (fork->empty()) return resFNotFound;
  return VersionInFork(*fork, version);
}

OSErr VersionOfProgramFile(const FSSpec &file, UInt32 *version) {
  std::string path;
  if (const OSErr error = files::PathFromSpec(&file, &path); error != noErr) return error;
  // For a file named tool, the companion is ._tool in the same folder.
  const auto companion = ReadCompanion(JoinPath(FolderOfPath(path), "._" + LastPathComponent(path)));
  if (!companion) return resFNotFound;
  return VersionInCompanion(*companion, version);
}

}  // namespace vigil::events
