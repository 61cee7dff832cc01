/*
 * Exercises renaming, deletion and creation through each entry point and checks the disk with
 * std::filesystem. The companion, stored beside an item under its name prefixed with "._", must
 * follow renames and vanish with deletion. Locked items, taken or impossible names and non-empty
 * folders are refused, and new items get the catalog information asked for in place of a leftover
 * companion.
 */
#include "platform/files/catalog_changes.h"
#include "platform/files/item_changes.h"
#include "tests/support/file_references.hpp"
#include "tests/support/pascal_strings.hpp"
#include "tests/support/temp_folder.hpp"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vigil::test::PString;
using vigil::testing::PathOf;
using vigil::testing::RefOf;
using vigil::testing::FileSpecOf;
using vigil::testing::TempFolder;

// Setting Finder information gives the item a companion on disk, so the tests can watch it move.
void GiveFinderInfo(const std::string &path) {
  const FSSpec fileSpec = FileSpecOf(path);
  FInfo info{};
  info.fdType = 0x54455854;
  ASSERT_EQ(FSpSetFInfo(&fileSpec, &info), noErr);
}


TEST(ItemChanges, RenamesTakeTheCompanionAlong) {
  TempFolder folder;
  const std::string item = folder.File("old");
  GiveFinderInfo(item);
  const FSSpec fileSpec = FileSpecOf(item);
  ASSERT_EQ(FSpRename(&fileSpec, PString("new").get()), noErr);
  EXPECT_FALSE(std::filesystem::exists(folder / "old"));
  EXPECT_FALSE(std::filesystem::exists(folder / "._old"));
  EXPECT_TRUE(std::filesystem::exists(folder / "._new"));
  FInfo info{};
  const FSSpec renamed = FileSpecOf(folder / "new");
  ASSERT_EQ(FSpGetFInfo(&renamed, &info), noErr);
  // The type set before the rename reads back under the new name, so the companion's content came
  // along.
  EXPECT_EQ(info.fdType, 0x54455854u);
}

TEST(ItemChanges, NamesOutsideMacRomanAndLongNamesKeepWorking) {
  TempFolder folder;
  // A name with a character outside Mac OS Roman, and one too long for a triple:
  // both reach the item through their shortened forms.
  for (const std::string &name : {std::string("r\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC.txt"),
                                 std::string(80, 'n') + ".txt"}) {
    // Each name is created on disk as given, reached through FileSpecOf, renamed to a plain name
    // and then to a UTF-16 name, with its companion following each time.
    const std::string item = folder.File(name);
    GiveFinderInfo(item);
    const FSSpec fileSpec = FileSpecOf(item);
    ASSERT_EQ(FSpRename(&fileSpec, PString("plain").get()), noErr) << name;
    EXPECT_TRUE(std::filesystem::exists(folder / "._plain"));
    FSRef ref = RefOf(folder / "plain");
    const std::u16string back = u"\u20AC back";
    FSRef renamed{};
    ASSERT_EQ(FSRenameUnicode(&ref, back.size(), reinterpret_cast<const UniChar *>(back.data()),
                              kTextEncodingUnknown, &renamed),
              noErr);
    // The reference written by FSRenameUnicode must lead to the renamed path.
    EXPECT_EQ(PathOf(renamed), folder / "\xE2\x82\xAC back");
    EXPECT_TRUE(std::filesystem::exists(folder / "._\xE2\x82\xAC back"));
    ASSERT_EQ(FSDeleteObject(&renamed), noErr);
  }
  // Nothing remains, so each deletion took its companion too.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(ItemChanges, LockedItemsRefuseRenameAndDeletion) {
  TempFolder folder;
  const std::string item = folder.File("locked");
  const FSSpec fileSpec = FileSpecOf(item);
  // Only once the lock is cleared does deletion go through.
  ASSERT_EQ(FSpSetFLock(&fileSpec), noErr);
  EXPECT_EQ(FSpRename(&fileSpec, PString("other").get()), fLckdErr);
  EXPECT_EQ(FSpDelete(&fileSpec), fLckdErr);
  EXPECT_TRUE(std::filesystem::exists(item));
  ASSERT_EQ(FSpRstFLock(&fileSpec), noErr);
  EXPECT_EQ(FSpDelete(&fileSpec), noErr);
  EXPECT_FALSE(std::filesystem::exists(item));
}

TEST(ItemChanges, RefusesNamesThatAreTakenOrImpossible) {
  TempFolder folder;
  const std::string item = folder.File("a", "mine");
  folder.File("b", "theirs");
  const FSSpec fileSpec = FileSpecOf(item);
  // A taken name, an empty name, a name in the companion's "._" form and a UTF-16 name holding a
  // slash are each refused, and the item stays.
  EXPECT_EQ(FSpRename(&fileSpec, PString("b").get()), dupFNErr);
  EXPECT_EQ(FSpRename(&fileSpec, PString("").get()), bdNamErr);
  EXPECT_EQ(FSpRename(&fileSpec, PString("._b").get()), bdNamErr);
  const FSRef ref = RefOf(item);
  const std::u16string slash = u"x/y";
  EXPECT_EQ(FSRenameUnicode(&ref, slash.size(), reinterpret_cast<const UniChar *>(slash.data()),
                            kTextEncodingUnknown, nullptr),
            bdNamErr);
  EXPECT_TRUE(std::filesystem::exists(item));
}

TEST(ItemChanges, DeletesFoldersOnlyWhenEmpty) {
  TempFolder folder;
  folder.File("box/inside");
  const FSSpec box = FileSpecOf(folder / "box");
  // The folder still holds "inside", so it is busy. Once emptied it deletes, and a second deletion
  // finds nothing.
  EXPECT_EQ(FSpDelete(&box), fBsyErr);
  const FSSpec inside = FileSpecOf(folder / "box/inside");
  EXPECT_EQ(HDelete(inside.vRefNum, inside.parID, inside.name), noErr);
  EXPECT_EQ(FSpDelete(&box), noErr);
  EXPECT_EQ(FSpDelete(&box), fnfErr);
}

TEST(ItemChanges, CreatesItemsWithCatalogInformation) {
  TempFolder folder;
  const FSRef parent = RefOf(folder.path());
  // A companion left by an earlier item of this name must not lend its content to the new file.
  folder.File("._made", "left behind by another item");
  const std::u16string name = u"made";
  FSCatalogInfo info{};
  reinterpret_cast<FInfo *>(info.finderInfo)->fdCreator = 0x74747874;
  FSRef made{};
  FSSpec fileSpec{};
  ASSERT_EQ(FSCreateFileUnicode(&parent, name.size(), reinterpret_cast<const UniChar *>(name.data()),
                                kFSCatInfoFinderInfo, &info, &made, &fileSpec),
            noErr);
  EXPECT_EQ(PathOf(made), folder / "made");
  FInfo back{};
  ASSERT_EQ(FSpGetFInfo(&fileSpec, &back), noErr);
  // The creator set through the Finder information bitmap reads back through the returned FSSpec.
  EXPECT_EQ(back.fdCreator, 0x74747874u);
  // Creating the same name again is refused, with every output left null.
  EXPECT_EQ(FSCreateFileUnicode(&parent, name.size(), reinterpret_cast<const UniChar *>(name.data()),
                                kFSCatInfoNone, nullptr, nullptr, nullptr),
            dupFNErr);

  const std::u16string folderName = u"sub";
  UInt32 dirID = 0;
  FSRef sub{};
  ASSERT_EQ(FSCreateDirectoryUnicode(&parent, folderName.size(),
                                     reinterpret_cast<const UniChar *>(folderName.data()),
                                     kFSCatInfoNone, nullptr, &sub, nullptr, &dirID),
            noErr);
  // The directory ID comes back through newDirID and must be at least 16. Looking the folder up
  // again by name must give an equal reference.
  EXPECT_GE(dirID, 16u);
  FSRef found{};
  EXPECT_EQ(FSMakeFSRefUnicode(&parent, folderName.size(),
                               reinterpret_cast<const UniChar *>(folderName.data()),
                               kTextEncodingUnknown, &found),
            noErr);
  EXPECT_EQ(FSCompareFSRefs(&found, &sub), noErr);
  // A name with no item answers fnfErr.
  const std::u16string missing = u"missing";
  EXPECT_EQ(FSMakeFSRefUnicode(&parent, missing.size(),
                               reinterpret_cast<const UniChar *>(missing.data()),
                               kTextEncodingUnknown, &found),
            fnfErr);
}

}  // namespace
