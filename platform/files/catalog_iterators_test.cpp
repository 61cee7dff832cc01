/*
 * Checks that an iterator hands out every item of a folder once, in name order and in batches, and
 * that the data sizes and folder flags come through. It also checks that companion files do not
 * appear as items, and covers the error answers for a file container, subtree flags and a null
 * close.
 */
#include "platform/files/catalog_iterators.h"

#include "platform/files/catalog.h"
#include "platform/files/companion_store.hpp"
#include "tests/support/file_references.hpp"
#include "tests/support/temp_folder.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vigil::testing::PathOf;
using vigil::testing::RefOf;

// Files item0 to item4 hold 0 to 4 bytes, so each one's data size equals the digit in its name.
// item1 also gets a companion that must not be listed.
TEST(CatalogIterators, HandOutEveryItemOnceInBatchesWithoutCompanions) {
  vigil::testing::TempFolder folder;
  for (int i = 0; i < 5; ++i) folder.File("item" + std::to_string(i), std::string(i, 'x'));
  folder.Folder("sub");
  vigil::files::Companion companion;
  companion.finderInfo[0] = 'T';
  ASSERT_EQ(vigil::files::StoreCompanion(folder / "item1", companion), noErr);

  const FSRef container = RefOf(folder.path());
  FSIterator iterator = nullptr;
  ASSERT_EQ(FSOpenIterator(&container, kFSIterateFlat, &iterator), noErr);
  std::vector<std::string> seen;
  FSCatalogInfo infos[4];
  FSRef refs[4];
  HFSUniStr255 names[4];
  OSErr result = noErr;
  // Batches of 4 over 6 items return 4 with noErr, then 2 with errFSNoMoreItems, which ends the
  // loop.
  while (result == noErr) {
    UInt32 count = 0;
    result = FSGetCatalogInfoBulk(iterator, 4, &count, nullptr, kFSCatInfoDataSizes | kFSCatInfoNodeFlags,
                                  infos, refs, nullptr, names);
    for (UInt32 i = 0; i < count; ++i) {
      seen.push_back(PathOf(refs[i]).substr(folder.path().size() + 1));
      EXPECT_EQ(names[i].length, seen.back().size());
      if (seen.back().starts_with("item")) {
        EXPECT_EQ(infos[i].dataLogicalSize, static_cast<UInt64>(seen.back()[4] - '0'));
      } else {
        EXPECT_NE(infos[i].nodeFlags & kFSNodeIsDirectoryMask, 0);
      }
    }
  }
  // Any error other than errFSNoMoreItems would also end the loop, so the final code is checked.
  EXPECT_EQ(result, errFSNoMoreItems);
  // Name order, with the "._item1" companion absent.
  EXPECT_EQ(seen, (std::vector<std::string>{"item0", "item1", "item2", "item3", "item4", "sub"}));
  EXPECT_EQ(FSCloseIterator(iterator), noErr);

  const FSRef file = RefOf(folder / "item0");
  EXPECT_EQ(FSOpenIterator(&file, kFSIterateFlat, &iterator), errFSNotAFolder);
  EXPECT_EQ(FSOpenIterator(&container, kFSIterateSubtree, &iterator), paramErr);
  EXPECT_EQ(FSCloseIterator(nullptr), paramErr);
}

}  // namespace
