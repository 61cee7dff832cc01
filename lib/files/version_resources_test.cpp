/*
 * Tests the version resource routines on files in a temporary folder. Values written with
 * FSpSetVersion must read back through FSpGetVersion by ID, by first index and from the current
 * resource file. Missing, undersized and clipped resources, a null file and a failed allocation
 * must give the expected answers.
 */
#include "lib/files/version_resources.h"

#include "lib/resources/resource_data.h"
#include "platform/core/four_char_code.h"
#include "platform/memory/zone_limit.hpp"
#include "platform/resources/resources.h"
#include "tests/support/file_references.hpp"
#include "tests/support/pascal_strings.hpp"
#include "tests/support/temp_folder.hpp"

#include <string>

#include <gtest/gtest.h>

namespace {

using vigil::test::PString;
using vigil::testing::FileSpecOf;

// The library keeps its type constant private, so the test spells the same code.
constexpr ResType kVersion = VIGIL_FOUR_CHAR_CODE('v', 'e', 'r', 's');

// Bounds the copy by the length byte, so Str255 contents need no terminator.
std::string Text(const Str255 pascal) { return std::string(pascal + 1, pascal + 1 + pascal[0]); }

TEST(VersionResources, WhatIsSetReadsBackFromA518ByteResource) {
  vigil::testing::TempFolder folder;
  const FSSpec file = FileSpecOf(folder.File("app"));
  ASSERT_EQ(FSpSetVersion(&file, 1, 0x01234567, 3, PString("1.2.3").get(),
                          PString("1.2.3, (c) The Makers").get(), PString("name").get()),
            noErr);
  ASSERT_EQ(FSpSetVersion(&file, 2, 0x02000000, -1, PString("2.0").get(), nullptr, nullptr), noErr);
  UInt32 version = 0;
  SInt16 region = 0;
  Str255 shortVersion;
  Str255 longVersion;
  for (const SInt16 id : {SInt16(1), SInt16(0)}) {  // 0: the first by index
    ASSERT_EQ(FSpGetVersion(&file, id, &version, &region, shortVersion, longVersion), noErr);
    EXPECT_EQ(version, 0x01234567u);
    EXPECT_EQ(region, 3);
    EXPECT_EQ(Text(shortVersion), "1.2.3");
    EXPECT_EQ(Text(longVersion), "1.2.3, (c) The Makers");
  }
  // The long string was written as null and so reads back with length 0. The null short out is
  // simply not filled.
  ASSERT_EQ(FSpGetVersion(&file, 2, &version, &region, nullptr, longVersion), noErr);
  EXPECT_EQ(region, -1);
  EXPECT_EQ(Text(longVersion), "");
  long size = 0;
  EXPECT_EQ(FSpReadResourceData(&file, kVersion, 1, nullptr, 0, &size), noErr);
  // The stored size is the full 518 bytes, however short the strings are.
  EXPECT_EQ(size, kVersionResourceSize);
  EXPECT_EQ(FSpGetVersion(&file, 3, nullptr, nullptr, nullptr, nullptr), resNotFound);

  // The current resource file when no file is given.
  const SInt16 refNum = FSpOpenResFile(&file, fsRdPerm);
  // Opening the fork made it the current resource file, which is what a null file spec reads from.
  EXPECT_EQ(FSpGetVersion(nullptr, 2, &version, nullptr, nullptr, nullptr), noErr);
  EXPECT_EQ(version, 0x02000000u);
  CloseResFile(refNum);
}

TEST(VersionResources, MissingFilesTruncatedResourcesAndNoMemory) {
  vigil::testing::TempFolder folder;
  const FSSpec file = FileSpecOf(folder.File("plain"));
  EXPECT_EQ(FSpGetVersion(&file, 0, nullptr, nullptr, nullptr, nullptr), resNotFound);
  EXPECT_EQ(FSpSetVersion(nullptr, 1, 0, 0, nullptr, nullptr, nullptr), paramErr);
  {
    // A 100-byte limit on the temporary zone is below the 518 bytes FSpSetVersion asks for, so its
    // allocation fails.
    vigil::platform::ScopedZoneLimit limit(TempZone(), 100);
    EXPECT_EQ(FSpSetVersion(&file, 1, 0, 0, nullptr, nullptr, nullptr), memFullErr);
  }
  // A string that claims more bytes than the resource has is read as far as it goes.
  const std::string cut = std::string("\1\0\0\0\0\2", 6) + "\x09" + "1.0";
  ASSERT_EQ(FSpWriteResourceData(&file, kVersion, 1, nullptr, cut.data(), long(cut.size()), 0),
            noErr);
  Str255 shortVersion;
  Str255 longVersion;
  ASSERT_EQ(FSpGetVersion(&file, 1, nullptr, nullptr, shortVersion, longVersion), noErr);
  EXPECT_EQ(Text(shortVersion), "1.0");
  EXPECT_EQ(Text(longVersion), "");
  // Two bytes are fewer than the six fixed bytes, so this existing resource still reads as
  // resNotFound.
  EXPECT_EQ(FSpWriteResourceData(&file, kVersion, 2, nullptr, "\1\0", 2, 0), noErr);
  EXPECT_EQ(FSpGetVersion(&file, 2, nullptr, nullptr, nullptr, nullptr), resNotFound);
}

}  // namespace
