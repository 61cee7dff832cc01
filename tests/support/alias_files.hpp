// Alias files for tests of walks and resolution: a file whose companion carries
// the alias flag and a resource fork holding the target's alias record as
// resource 'alis' 0. The fork is laid out here byte by byte from the format
// notes, independently of the resource manager.
#pragma once

#include "platform/core/big_endian.hpp"
#include "platform/files/alias_records.h"
#include "platform/files/companion_store.hpp"
#include "platform/memory/handles.h"
#include "tests/support/file_references.hpp"

#include <fstream>
#include <string>
#include <vector>

namespace vigil::testing {

// A resource fork holding one unnamed resource of the given type and ID.
inline std::vector<uint8_t> ForkWithResource(uint32_t type, int16_t id,
                                             const std::vector<uint8_t> &data) {
  constexpr size_t kDataOffset = 256;
  const size_t dataLength = 4 + data.size();
  const size_t mapOffset = kDataOffset + dataLength;
  constexpr size_t kMapLength = 28 + 2 + 8 + 12;  // header, type count, one type, one reference
  std::vector<uint8_t> fork(mapOffset + kMapLength, 0);
  uint8_t *bytes = fork.data();
  WriteBigEndian(bytes, kDataOffset, 4);
  WriteBigEndian(bytes + 4, mapOffset, 4);
  WriteBigEndian(bytes + 8, dataLength, 4);
  WriteBigEndian(bytes + 12, kMapLength, 4);
  WriteBigEndian(bytes + kDataOffset, data.size(), 4);
  std::copy(data.begin(), data.end(), fork.begin() + kDataOffset + 4);
  uint8_t *map = bytes + mapOffset;
  std::copy(bytes, bytes + 16, map);  // the header's copy
  WriteBigEndian(map + 24, 28, 2);          // type list
  WriteBigEndian(map + 26, kMapLength, 2);  // name list (empty)
  WriteBigEndian(map + 28, 0, 2);           // one type
  WriteBigEndian(map + 30, type, 4);
  WriteBigEndian(map + 34, 0, 2);           // one resource
  WriteBigEndian(map + 36, 10, 2);          // its reference list, from the type list
  WriteBigEndian(map + 38, static_cast<uint16_t>(id), 2);
  WriteBigEndian(map + 40, 0xFFFF, 2);      // no name
  WriteBigEndian(map + 42, 0, 1);           // attributes
  WriteBigEndian(map + 43, 0, 3);           // data at the data area's start
  return fork;
}

// Makes an alias file at aliasPath that stands for the item at targetPath.
inline void MakeAliasFile(const std::string &aliasPath, const std::string &targetPath) {
  std::ofstream(aliasPath, std::ios::binary).flush();
  const FSRef alias = RefOf(aliasPath);
  const FSRef target = RefOf(targetPath);
  AliasHandle record = nullptr;
  ASSERT_EQ(FSNewAlias(&alias, &target, &record), noErr);
  const auto *start = reinterpret_cast<const uint8_t *>(*record);
  const std::vector<uint8_t> recordBytes(
      start, start + GetHandleSize(reinterpret_cast<Handle>(record)));
  DisposeHandle(reinterpret_cast<Handle>(record));
  files::Companion companion;
  companion.finderInfo[8] = 0x80;  // Finder flags, big-endian: the alias flag
  companion.resourceFork = ForkWithResource(0x616C6973 /* 'alis' */, 0, recordBytes);
  ASSERT_EQ(files::StoreCompanion(aliasPath, companion), noErr);
}

}  // namespace vigil::testing
