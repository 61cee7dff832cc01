/*
 * Checks the single-item queries against real files in a temporary folder, and FSpIsEqual against
 * hand-built triples. The first test reuses one Boolean for every answer, so each expectation
 * reads what the call just before it wrote. It opens a data fork to watch the busy state and
 * flushing, then closes it before the stale-reference check.
 */
#include "lib/files/item_tests.h"

#include "platform/files/catalog_changes.h"
#include "platform/files/open_forks.h"
#include "tests/support/file_references.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

namespace {

using vigil::testing::FileSpecOf;
using vigil::testing::TempFolder;

TEST(ItemTests, AnswerFromRealFiles) {
  TempFolder folder;
  const FSSpec file = FileSpecOf(folder.File("Notes"));
  // A name starting with a dot reads as invisible without any Finder flag being set.
  const FSSpec hidden = FileSpecOf(folder.File(".profile"));
  const FSSpec box = FileSpecOf(folder.Folder("Box"));
  Boolean answer = false;

  EXPECT_EQ(FSpIsFolder(&box, &answer), noErr);
  EXPECT_TRUE(answer);
  EXPECT_EQ(FSpIsFolder(&file, &answer), noErr);
  EXPECT_FALSE(answer);
  // A volume's own triple is a folder without any query, even an unknown one.
  const FSSpec volume{-0x7000, fsRtParID, {4, 'D', 'i', 's', 'k'}};
  EXPECT_EQ(FSpIsFolder(&volume, &answer), noErr);
  EXPECT_TRUE(answer);
  EXPECT_TRUE(FSpIsVolume(&volume));
  EXPECT_FALSE(FSpIsVolume(&file));

  EXPECT_EQ(FSpIsVisible(&file, &answer), noErr);
  EXPECT_TRUE(answer);
  EXPECT_EQ(FSpIsVisible(&hidden, &answer), noErr);
  EXPECT_FALSE(answer);
  FInfo info{};
  ASSERT_EQ(FSpGetFInfo(&file, &info), noErr);
  // Setting the flag hides a name that was visible before, and the type change alone makes the
  // same file count as an application.
  info.fdFlags |= kIsInvisible;
  info.fdType = 0x4150504C;  // 'APPL'
  ASSERT_EQ(FSpSetFInfo(&file, &info), noErr);
  EXPECT_EQ(FSpIsVisible(&file, &answer), noErr);
  EXPECT_FALSE(answer);
  EXPECT_EQ(FSpIsApplication(&file, &answer), noErr);
  EXPECT_TRUE(answer);
  EXPECT_EQ(FSpIsApplication(&box, &answer), noErr);
  EXPECT_FALSE(answer);

  EXPECT_EQ(FSpIsBusy(&file, &answer), noErr);
  EXPECT_FALSE(answer);
  SInt16 refNum = 0;
  ASSERT_EQ(FSpOpenDF(&file, fsRdPerm, &refNum), noErr);
  EXPECT_EQ(FSpIsBusy(&file, &answer), noErr);
  EXPECT_TRUE(answer);
  EXPECT_EQ(FSFlushFile(refNum), noErr);
  ASSERT_EQ(FSClose(refNum), noErr);
  // Once closed, the reference number no longer names an open fork, so flushing it fails.
  EXPECT_EQ(FSFlushFile(refNum), rfNumErr);

  FSSpec missing = file;
  // Index 0 holds the length, so this changes the first character and yields a triple for an item
  // that does not exist.
  missing.name[1] = 'X';
  EXPECT_EQ(FSpIsBusy(&missing, &answer), fnfErr);
  EXPECT_EQ(FSpIsBusy(&file, nullptr), paramErr);
}

TEST(ItemTests, EqualityIgnoresCaseButNotAccents) {
  const FSSpec notes{-1, 20, {5, 'N', 'o', 't', 'e', 's'}};
  const FSSpec upper{-1, 20, {5, 'N', 'O', 'T', 'E', 'S'}};
  const FSSpec elsewhere{-1, 21, {5, 'N', 'o', 't', 'e', 's'}};
  const FSSpec accented{-1, 20, {5, 'N', 0x9A /* ö */, 't', 'e', 's'}};
  const FSSpec accentedUpper{-1, 20, {5, 'N', 0x85 /* Ö */, 't', 'e', 's'}};
  EXPECT_TRUE(FSpIsEqual(&notes, &upper));
  // The same name under a different parent directory is a different item.
  EXPECT_FALSE(FSpIsEqual(&notes, &elsewhere));
  EXPECT_FALSE(FSpIsEqual(&notes, &accented));
  EXPECT_TRUE(FSpIsEqual(&accented, &accentedUpper));
}

}  // namespace
