/*
 * Checks FSpSearchFileContents with caller buffers smaller and larger than the file, with no
 * buffer, with memory limits cut to nothing, and on a 1 GiB sparse file. It also checks the
 * delimiter and text readers on one open fork, including where they leave the mark.
 */
#include "lib/files/content_search.h"

#include "lib/files/file_reads_writes.h"
#include "platform/memory/zones.h"
#include "tests/support/file_references.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace {

using vigil::testing::FileSpecOf;
using vigil::testing::TempFolder;

TEST(ContentSearch, FindsMatchesAcrossPiecesAndAtTheEnd) {
  TempFolder folder;
  const FSSpec file = FileSpecOf(folder.File("file", "xxabcdxxxxyz"));
  char small[4];
  char large[64];
  struct Case {
    std::string pattern;
    char *buffer;
    UInt32 size;
    OSErr result;
    UInt32 offset;
  };
  // The 12-byte file read through the 4-byte buffer is xxab|cdxx|xxyz. So "abcd" spans two pieces
  // (offset 2), "dxxxx" spans all three (offset 5) and "xyz" ends with the last byte (offset 9).
  // "xxab" fits the 64-byte buffer whole, and a case-sensitive "ABCD" finds nothing.
  for (const Case &c : {Case{"xxab", large, sizeof large, noErr, 0}, Case{"abcd", small, 4, noErr, 2},
                        Case{"xyz", small, 4, noErr, 9}, Case{"ABCD", nullptr, 0, fnfErr, 0},
                        Case{"dxxxx", small, 4, noErr, 5}}) {
    // Starting from 99 shows the offset is always written, and is 0 on failure.
    UInt32 offset = 99;
    EXPECT_EQ(FSpSearchFileContents(&file, c.pattern.data(), static_cast<UInt32>(c.pattern.size()),
                                    c.buffer, c.size, 1, &offset),
              c.result)
        << c.pattern;
    EXPECT_EQ(offset, c.offset) << c.pattern;
  }
  UInt32 offset = 0;
  // caseSensitive 0 folds ASCII letters, so "ABCD" matches "abcd" at 2.
  EXPECT_EQ(FSpSearchFileContents(&file, "ABCD", 4, nullptr, 0, 0, &offset), noErr);
  EXPECT_EQ(offset, 2u);
  // An empty pattern and a null out offset are both rejected.
  EXPECT_EQ(FSpSearchFileContents(&file, "a", 0, nullptr, 0, 1, &offset), paramErr);
  EXPECT_EQ(FSpSearchFileContents(&file, "a", 1, nullptr, 0, 1, nullptr), paramErr);
}

// With no memory to be had at all the search goes on in pieces of 4 bytes.
TEST(ContentSearch, SearchesWithoutAnyMemory) {
  TempFolder folder;
  const FSSpec file = FileSpecOf(folder.File("file", "0123456789abcdefghij-pattern-longer-than-a-piece!"));
  const Size temporary = ZoneGetLimit(TempZone());
  const Size application = ZoneGetLimit(ApplicationZone());
  // Each zone's limit is cut to what it already uses, so no block can be had and the search falls
  // back to its own 4-byte array.
  ZoneSetLimit(TempZone(), ZoneBytesInUse(TempZone()));
  ZoneSetLimit(ApplicationZone(), ZoneBytesInUse(ApplicationZone()));
  UInt32 offset = 0;
  // "j-pattern-longer" starts at byte 19 and spans several 4-byte pieces; "piece!" ends the
  // 49-byte file at 43.
  const OSErr result = FSpSearchFileContents(&file, "j-pattern-longer", 16, nullptr, 0, 1, &offset);
  const UInt32 firstOffset = offset;
  const OSErr endResult = FSpSearchFileContents(&file, "piece!", 6, nullptr, 0, 1, &offset);
  const UInt32 endOffset = offset;
  // The limits are restored before any expectation, so a failing check cannot leave them cut.
  ZoneSetLimit(TempZone(), temporary);
  ZoneSetLimit(ApplicationZone(), application);
  EXPECT_EQ(result, noErr);
  EXPECT_EQ(firstOffset, 19u);
  EXPECT_EQ(endResult, noErr);
  EXPECT_EQ(endOffset, 43u);
}

// A sparse 1 GiB file with the pattern across a 4 KiB boundary near its end.
TEST(ContentSearch, SearchesAFileLargerThanItsPieces) {
  TempFolder folder;
  const std::string path = folder.File("sparse");
  const int fd = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  // The needle's 6 bytes sit 3 before and 3 after the 4 KiB boundary just below 1 GiB.
  constexpr off_t kAt = (off_t{1} << 30) - 4096 - 3;
  ASSERT_EQ(::pwrite(fd, "needle", 6, kAt), 6);
  // Extending without writing leaves the file sparse; at over 4 MiB it is searched in pieces.
  ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
  ::close(fd);
  const FSSpec file = FileSpecOf(path);
  UInt32 offset = 0;
  ASSERT_EQ(FSpSearchFileContents(&file, "needle", 6, nullptr, 0, 1, &offset), noErr);
  EXPECT_EQ(offset, static_cast<UInt32>(kAt));
}

TEST(ContentSearch, ReadsUpToADelimiterOrAText) {
  TempFolder folder;
  const FSSpec file = FileSpecOf(folder.File("file", "ab,cdefghijklmnop"));
  SInt16 refNum = 0;
  ASSERT_EQ(FSpOpenDF(&file, fsRdPerm, &refNum), noErr);
  char buffer[16];
  SInt32 count = 10;
  Boolean found = false;
  // Stops on ',' with 2 bytes read and the mark just past the delimiter, at 3.
  ASSERT_EQ(FSReadUntilDelimiter(refNum, buffer, &count, ',', &found), noErr);
  EXPECT_TRUE(found);
  EXPECT_EQ(count, 2);
  SInt64 mark = 0;
  ASSERT_EQ(FSGetForkPosition(refNum, &mark), noErr);
  EXPECT_EQ(mark, 3);
  // "ghi" lies across the second and third reads of 4 bytes.
  count = 4;
  ASSERT_EQ(FSReadUntilText(refNum, buffer, &count, "ghi", 3, &found), noErr);
  EXPECT_TRUE(found);
  ASSERT_EQ(FSGetForkPosition(refNum, &mark), noErr);
  // The mark ends just past the 'i' at byte 9.
  EXPECT_EQ(mark, 10);
  count = 4;
  // With no match before the end it answers eofErr with count 0, and the mark stays at 10.
  EXPECT_EQ(FSReadUntilText(refNum, buffer, &count, "zz", 2, &found), eofErr);
  EXPECT_FALSE(found);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(FSGetForkPosition(refNum, &mark), noErr);
  EXPECT_EQ(mark, 10);
  FSClose(refNum);
}

}  // namespace
