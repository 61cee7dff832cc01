/*
 * Tests of deleting folder trees, disposing of items, the trash and deleting invisible items. They
 * work on real temporary folders. Where a test touches the trash, it points XDG_DATA_HOME into the
 * temporary folder.
 */
#include "lib/files/item_deletion.h"

#include "platform/files/catalog_changes.h"
#include "platform/files/open_forks.h"
#include "tests/support/file_contents.hpp"
#include "tests/support/file_references.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vigil::testing::FileContents;
using vigil::testing::FileSpecOf;
using vigil::testing::RefOf;
using vigil::testing::TempFolder;

// Counts its calls in the int behind value and asks for a stop on the third.
OSErr StopOnThirdCall(void *value) {
  int &calls = *static_cast<int *>(value);
  return ++calls == 3 ? OSErr{userCanceledErr} : OSErr{noErr};
}

// tree holds a locked file and a link to outside. The locked file must go, and outside/keep must
// survive, which shows the link was not followed.
TEST(ItemDeletion, DeletesTreesWithoutLeavingThem) {
  TempFolder folder;
  folder.File("outside/keep", "precious");
  folder.File("tree/locked", "x");
  folder.File("tree/sub/one", "1");
  folder.File("tree/sub/two", "2");
  fs::create_symlink(folder / "outside", folder / "tree/link");
  const FSSpec locked = FileSpecOf(folder / "tree/locked");
  ASSERT_EQ(FSpSetFLock(&locked), noErr);
  const FSSpec tree = FileSpecOf(folder / "tree");
  ASSERT_EQ(FSpDeleteFolder(&tree, nullptr, nullptr), noErr);
  EXPECT_FALSE(fs::exists(folder / "tree"));
  EXPECT_EQ(FileContents(folder / "outside/keep"), "precious");
  const FSSpec file = FileSpecOf(folder / "outside/keep");
  // A file handed in as a folder is refused with dirNFErr.
  EXPECT_EQ(FSpDeleteFolderContents(&file, nullptr, nullptr), dirNFErr);
}

TEST(ItemDeletion, TheIdleRoutineStopsTheDeletion) {
  TempFolder folder;
  for (const char *name : {"a", "b", "c"}) folder.File(std::string("three/") + name, "x");
  const FSSpec three = FileSpecOf(folder / "three");
  int calls = 0;
  // The idle routine runs before each of the three entries; the third call stops before the third
  // is deleted. The stop is returned as it is and does not send the folder to the trash.
  EXPECT_EQ(FSpTrashItemWithIdle(&three, StopOnThirdCall, &calls), userCanceledErr);
  // Readdir order is not fixed, so only the count of entries left is checked.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder / "three"), {}), 1);
}

TEST(ItemDeletion, TrashedItemsAreRecordedAndGetDistinctNames) {
  TempFolder folder;
  vigil::testing::ScopedEnvironment environment;
  environment.set("XDG_DATA_HOME", folder / "data");
  fs::create_directories(folder / "data");
  // Two items named Report go to the trash: the first keeps its name, the second becomes Report.2,
  // and its trashinfo records the original path.
  for (int i = 0; i < 2; ++i) {
    const FSRef ref = RefOf(folder.File("Report", std::to_string(i)));
    ASSERT_EQ(FSMoveToTrash(&ref, nullptr), noErr);
  }
  EXPECT_EQ(FileContents(folder / "data/Trash/files/Report"), "0");
  EXPECT_EQ(FileContents(folder / "data/Trash/files/Report.2"), "1");
  EXPECT_NE(FileContents(folder / "data/Trash/info/Report.2.trashinfo")
                .find("Path=" + folder.path() + "/Report\n"),
            std::string::npos);
  const FSSpec again = FileSpecOf(folder.File("Report", "2"));
  // Report is taken in the trash, so FSpMoveToTrash first renames the item to Report#1.
  ASSERT_EQ(FSpMoveToTrash(&again), noErr);
  EXPECT_EQ(FileContents(folder / "data/Trash/files/Report#1"), "2");
}

TEST(ItemDeletion, AnItemThatCannotBeDeletedGoesToTheTrash) {
  TempFolder folder;
  vigil::testing::ScopedEnvironment environment;
  environment.set("XDG_DATA_HOME", folder / "data");
  const FSSpec busy = FileSpecOf(folder.File("busy", "open"));
  SInt16 refNum = 0;
  ASSERT_EQ(FSpOpenDF(&busy, fsRdPerm, &refNum), noErr);  // an open file cannot be deleted
  // The open file cannot be deleted, so it lands in the trash under its own name.
  EXPECT_EQ(FSpTrashItem(&busy), noErr);
  FSClose(refNum);
  EXPECT_EQ(FileContents(folder / "data/Trash/files/busy"), "open");
  const FSSpec plain = FileSpecOf(folder.File("plain", "x"));
  // A file that can be deleted is gone outright and never reaches the trash.
  EXPECT_EQ(FSpTrashItem(&plain), noErr);
  EXPECT_FALSE(fs::exists(folder / "plain"));
  EXPECT_FALSE(fs::exists(folder / "data/Trash/files/plain"));
}

TEST(ItemDeletion, InvisibleItemsAreDeletedAtAnyDepth) {
  TempFolder folder;
  folder.File("tree/.hidden", "x");
  folder.File("tree/visible", "x");
  folder.File("tree/.secret/inside", "x");
  folder.File("tree/sub/.deep", "x");
  folder.File("tree/sub/kept", "x");
  folder.File("tree/flagged", "x");
  // flagged is marked invisible and locked; the lock must not keep it from being deleted.
  const FSSpec flagged = FileSpecOf(folder / "tree/flagged");
  FInfo info{};
  ASSERT_EQ(FSpGetFInfo(&flagged, &info), noErr);
  info.fdFlags |= kIsInvisible;
  ASSERT_EQ(FSpSetFInfo(&flagged, &info), noErr);
  ASSERT_EQ(FSpSetFLock(&flagged), noErr);
  const FSRef file = RefOf(folder / "tree/visible");
  // A visible file is left alone with noErr.
  EXPECT_EQ(FSRefDeleteInvisibles(&file), noErr);
  const FSRef tree = RefOf(folder / "tree");
  ASSERT_EQ(FSRefDeleteInvisibles(&tree), noErr);
  std::vector<std::string> left;
  for (const auto &entry : fs::recursive_directory_iterator(folder / "tree")) {
    left.push_back(fs::relative(entry.path(), folder / "tree").string());
  }
  std::sort(left.begin(), left.end());
  // .hidden, .secret with its contents, sub/.deep and flagged are all gone.
  EXPECT_EQ(left, (std::vector<std::string>{"sub", "sub/kept", "visible"}));
}

}  // namespace
