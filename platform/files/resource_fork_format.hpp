// The classic resource-fork format: a 16-byte header, the data area (each
// resource's length and bytes) and the map (type list, reference lists, name
// list), all big-endian. The file manager reads it to follow alias files; the
// resource manager reads and writes whole forks with it. Reading checks every
// offset, length and count against the fork before it is used.
#pragma once

#include "platform/core/base_types.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vigil::files {

// Map attributes and resource attributes that the format defines.
inline constexpr UInt16 kForkChanged = 0x20;
inline constexpr UInt8 kResourceProtected = 0x08;
inline constexpr UInt8 kResourceChanged = 0x02;

// Where a fork's data area starts when this code writes it, after the header
// and the areas reserved for the system and the application.
inline constexpr size_t kForkDataStart = 256;

// One resource as the map lists it. Data offsets count from the fork's start;
// the name is a view into the fork parsed, valid as long as its bytes are.
struct ForkEntry {
  ResType type = 0;
  SInt16 id = 0;
  UInt8 attributes = 0;
  std::optional<std::string_view> name;  // the name's bytes; none when it has no name
  UInt32 dataOffset = 0;
  UInt32 dataLength = 0;
};

struct ForkMap {
  UInt16 attributes = 0;
  std::vector<ForkEntry> entries;  // in map order: grouped by type, types in list order
};

// The map of a fork, or nothing when the fork is damaged: a header or map that
// points outside the fork, lists that overlap the map's header or leave it,
// counts that do not fit the map, data that runs past the data area.
std::optional<ForkMap> ParseResourceFork(std::span<const uint8_t> fork);

// A resource to be written: entries of one type must follow each other.
struct ForkResource {
  ResType type = 0;
  SInt16 id = 0;
  UInt8 attributes = 0;
  const std::string *name = nullptr;  // null: no name
  std::span<const uint8_t> data;
};

// A compact fork of the resources, in the order given; `reserved` holds the 240
// bytes after the header (zeros when shorter). Nothing when the resources do not
// fit the format (data past 16 MiB, a map past 64 KiB).
std::optional<std::vector<uint8_t>> BuildResourceFork(UInt16 mapAttributes,
                                                      std::span<const ForkResource> resources,
                                                      std::span<const uint8_t> reserved = {});

// The data of the first resource of a type and ID in a fork; nothing when the
// fork is damaged or has none.
std::optional<std::vector<uint8_t>> FindForkResource(std::span<const uint8_t> fork, ResType type,
                                                     SInt16 id);

}  // namespace vigil::files
