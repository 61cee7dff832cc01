/*
 * Builds resource forks and AppleDouble companions byte by byte, then checks that
 * VersionInCompanion finds the version and answers each missing or damaged case with its error.
 * Fork lays out a 256-byte fork header, a data area and a 50-byte map. Companion puts that fork
 * behind a Finder-information entry. The second test writes a companion beside a real file and
 * reads it through VersionOfProgramFile.
 */
#include "lib/events/program_version.hpp"
#include "lib/events/process_utilities.h"
#include "platform/core/result_codes.h"
#include "platform/files/catalog.h"
#include "tests/support/temp_folder.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<UInt8>;

// Appends the low size bytes of value, most significant first; Put(out, 0x1234, 2) appends 12 34.
void Put(Bytes &out, UInt32 value, int size) {
  for (int shift = (size - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<UInt8>(value >> shift));
}

// A resource fork holding one resource of the type and ID with the data.
Bytes Fork(const char *type, SInt16 id, const Bytes &resource) {
  Bytes data;
  Put(data, static_cast<UInt32>(resource.size()), 4);
  data.insert(data.end(), resource.begin(), resource.end());
  // The first 24 map bytes stay zero. The type list offset (28) and name list offset follow, so
  // the type list starts at map byte 28.
  Bytes map(16 + 4 + 2 + 2, 0);
  Put(map, 28, 2);            // type list
  Put(map, 28 + 2 + 8 + 12, 2);  // name list, empty
  Put(map, 0, 2);             // one type
  Put(map, (static_cast<UInt32>(type[0]) << 24) | (type[1] << 16) | (type[2] << 8) | type[3], 4);
  Put(map, 0, 2);             // one resource
  // 10 is the 2-byte count plus one 8-byte type entry. The reference therefore sits at map byte 38
  // and ends at 50, where the empty name list begins.
  Put(map, 10, 2);            // its reference list, from the type list
  Put(map, static_cast<UInt16>(id), 2);
  Put(map, 0xFFFF, 2);        // no name
  Put(map, 0, 1);
  Put(map, 0, 3);             // data at the start of the data area
  Put(map, 0, 4);
  Bytes fork;
  // The data area starts at 256, after the 16-byte header padded with zeros; the map follows right
  // after the data.
  Put(fork, 256, 4);
  Put(fork, static_cast<UInt32>(256 + data.size()), 4);
  Put(fork, static_cast<UInt32>(data.size()), 4);
  Put(fork, static_cast<UInt32>(map.size()), 4);
  fork.resize(256, 0);
  fork.insert(fork.end(), data.begin(), data.end());
  fork.insert(fork.end(), map.begin(), map.end());
  return fork;
}

// An AppleDouble companion with Finder information and the fork.
Bytes Companion(const Bytes &fork) {
  Bytes file;
  // Two entries follow the 24-byte header: Finder information (ID 9) at 50 for 32 bytes, and the
  // fork (ID 2) at 82, where the Finder information ends.
  Put(file, 0x00051607, 4);
  Put(file, 0x00020000, 4);
  file.resize(24, ' ');
  Put(file, 2, 2);
  Put(file, 9, 4);
  Put(file, 50, 4);
  Put(file, 32, 4);
  Put(file, 2, 4);
  Put(file, 82, 4);
  Put(file, static_cast<UInt32>(fork.size()), 4);
  file.resize(82, 0);
  file.insert(file.end(), fork.begin(), fork.end());
  return file;
}

TEST(ProgramVersion, ReadFromTheCompanionsResourceFork) {
  // Only the first four bytes become the version: 02 15 80 00 gives 0x02158000.
  const Bytes version = {0x02, 0x15, 0x80, 0x00, 0x00, 0x00};  // 2.1.5 final, region 0
  UInt32 value = 0;
  ASSERT_EQ(vigil::events::VersionInCompanion(Companion(Fork("vers", 1, version)), &value), noErr);
  EXPECT_EQ(value, 0x02158000u);
  struct Case {
    const char *what;
    Bytes companion;
    OSErr expected;
  } cases[] = {
      {"another ID", Companion(Fork("vers", 2, version)), resNotFound},
      {"another type", Companion(Fork("STR ", 1, version)), resNotFound},
      {"data too short", Companion(Fork("vers", 1, {0x01, 0x00})), mapReadErr},
      {"no fork", Companion({}), resFNotFound},
      {"cut short", [&] {
         // Dropping 10 bytes leaves the fork entry's length running past the end, so
         // ResourceFork's Slice fails.
         Bytes cut = Companion(Fork("vers", 1, version));
         cut.resize(cut.size() - 10);
         return cut;
       }(), mapReadErr},
      {"not a companion", Bytes(40, 0), mapReadErr},
  };
  // The case name goes into the failure message. In "data too short" the resource holds two bytes,
  // below the four the version needs.
  for (const Case &c : cases) {
    EXPECT_EQ(vigil::events::VersionInCompanion(c.companion, &value), c.expected) << c.what;
  }
}

TEST(ProgramVersion, OfAFileAndOfThisProgram) {
  vigil::testing::TempFolder temp;
  // The companion is written as ._tool beside tool, where VersionOfProgramFile looks for it.
  const std::string program = temp.File("tool", "#!/bin/sh\n");
  const Bytes companion = Companion(Fork("vers", 1, {0x01, 0x00, 0x20, 0x03}));
  temp.File("._tool", std::string(companion.begin(), companion.end()));
  FSRef ref;
  FSSpec fileSpec;
  ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8 *>(program.c_str()), &ref, nullptr), noErr);
  ASSERT_EQ(FSGetCatalogInfo(&ref, 0, nullptr, nullptr, &fileSpec, nullptr), noErr);
  UInt32 value = 0;
  ASSERT_EQ(vigil::events::VersionOfProgramFile(fileSpec, &value), noErr);
  EXPECT_EQ(value, 0x01002003u);
  // The test program has no companion, so no resource fork.
  EXPECT_EQ(GetProcessVersion(nullptr, &value), resFNotFound);
  EXPECT_EQ(GetProcessVersion(nullptr, nullptr), paramErr);
}

}  // namespace
