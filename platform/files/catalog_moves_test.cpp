/*
 * Tests creating items and moving them between folders. Items made by HCreate and DirCreate get
 * the expected companion and folder number, and a name already taken, even by a symbolic link,
 * answers dupFNErr. The item's companion travels with it on a move, and name clashes and moves of
 * a folder into itself are refused.
 */
#include "platform/files/catalog_moves.h"

#include "platform/files/catalog.h"
#include "platform/files/catalog_changes.h"
#include "platform/files/item_creation.h"
#include "tests/support/file_references.hpp"
#include "tests/support/pascal_strings.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using vigil::test::PString;
using vigil::testing::FileSpecOf;
using vigil::testing::RefOf;
using vigil::testing::TempFolder;

// Reads an item's node ID through its reference; for a folder this is the number the triple calls
// expect.
SInt32 FolderID(const std::string &path) {
  const FSRef ref = RefOf(path);
  FSCatalogInfo info{};
  EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNodeID, &info, nullptr, nullptr, nullptr), noErr);
  return static_cast<SInt32>(info.nodeID);
}

// Creates a file and a folder through the triple calls, then moves the file through each of the
// three move calls, covering the success and refusal cases.
TEST(ItemCreationAndMoves, CreatedItemsMoveWithTheirCompanions) {
  TempFolder folder;
  const FSSpec base = FileSpecOf(folder.path());
  const SInt32 baseID = FolderID(folder.path());
  const PString name("Notes"), box("Box");
  // Creating with a type and creator makes the companion; a second create of the same name answers
  // dupFNErr.
  ASSERT_EQ(HCreate(base.vRefNum, baseID, name.get(), 0x74747874, 0x54455854), noErr);
  EXPECT_EQ(HCreate(base.vRefNum, baseID, name.get(), 0, 0), dupFNErr);
  EXPECT_TRUE(fs::exists(folder / "._Notes"));
  SInt32 boxID = 0;
  ASSERT_EQ(DirCreate(base.vRefNum, baseID, box.get(), &boxID), noErr);
  EXPECT_EQ(boxID, FolderID(folder / "Box"));

  // A planted symbolic link takes the name: it is not followed.
  fs::create_symlink(folder / "elsewhere", folder / "Planted");
  const PString planted("Planted");
  // The link takes the name, so creation answers dupFNErr, and the link's target is not created.
  EXPECT_EQ(HCreate(base.vRefNum, baseID, planted.get(), 0, 0), dupFNErr);
  EXPECT_FALSE(fs::exists(folder / "elsewhere"));

  // A null newName makes boxID itself the destination; the companion moves beside the item and
  // none is left behind.
  ASSERT_EQ(CatMove(base.vRefNum, baseID, name.get(), boxID, nullptr), noErr);
  EXPECT_TRUE(fs::exists(folder / "Box/Notes"));
  EXPECT_TRUE(fs::exists(folder / "Box/._Notes"));
  EXPECT_FALSE(fs::exists(folder / "._Notes"));
  FInfo info{};
  const FSSpec moved = FileSpecOf(folder / "Box/Notes");
  ASSERT_EQ(FSpGetFInfo(&moved, &info), noErr);
  EXPECT_EQ(info.fdType, 0x54455854u);

  folder.File("Notes", "another");
  const FSSpec second = FileSpecOf(folder / "Notes");
  const FSSpec boxSpec = FileSpecOf(folder / "Box");
  // Box already holds a Notes, so the second one cannot move there.
  EXPECT_EQ(FSpCatMove(&second, &boxSpec), dupFNErr);
  const FSRef boxRef = RefOf(folder / "Box");
  fs::create_directory(folder / "Box/Inner");
  const FSRef innerRef = RefOf(folder / "Box/Inner");
  // Inner lies inside Box, so moving Box into it is refused.
  EXPECT_EQ(FSMoveObject(&boxRef, &innerRef, nullptr), badMovErr);
  FSRef newRef{};
  const FSRef notesRef = RefOf(folder / "Notes");
  // The returned reference must name the item at its new path.
  ASSERT_EQ(FSMoveObject(&notesRef, &innerRef, &newRef), noErr);
  EXPECT_EQ(vigil::testing::PathOf(newRef), folder / "Box/Inner/Notes");
}

}  // namespace
