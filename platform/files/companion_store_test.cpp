/*
 * Exercises the companion store against real files in a temporary folder. Companions appear only
 * when an update gives them something to hold and vanish when emptied. Damaged ones stay byte for
 * byte, companions move, copy and go with their items, and they are cleared from folders they
 * alone fill. Contents and Names read back bytes and a sorted listing, so no check depends on
 * directory order.
 */
#include "platform/core/result_codes.h"
#include "platform/files/companion_store.hpp"
#include "tests/support/temp_folder.hpp"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vigil::files::Companion;
using vigil::files::CompanionFile;
using vigil::files::CompanionPath;
using vigil::files::ReadCompanion;
using vigil::files::UpdateCompanion;
using vigil::testing::TempFolder;

std::string Contents(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Sorted because directory_iterator yields entries in no set order; it never lists "." or "..".
std::vector<std::string> Names(const std::string &folder) {
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Fills the first eight bytes of the Finder info; the tests below rely on this making the
// companion need a file.
void SetType(Companion &companion) { std::memcpy(companion.finderInfo.data(), "TEXTttxt", 8); }

TEST(CompanionStore, WritesOnlyWhatIsNeededAndRemovesWhatIsNoLonger) {
  TempFolder folder;
  const std::string item = folder.File("Report.txt", "data");
  // A change that alters nothing, on an item with no companion, returns before StoreCompanion, so
  // no file appears.
  EXPECT_EQ(UpdateCompanion(item, [](Companion &) {}), noErr);
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>({"Report.txt"}));

  EXPECT_EQ(UpdateCompanion(item, SetType), noErr);
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>({"._Report.txt", "Report.txt"}));
  // The test expects a companion holding only Finder info to encode to exactly 4096 bytes.
  EXPECT_EQ(std::filesystem::file_size(CompanionPath(item)), 4096u);
  const CompanionFile read = ReadCompanion(item);
  ASSERT_EQ(read.state, CompanionFile::kPresent);
  EXPECT_EQ(std::memcmp(read.companion.finderInfo.data(), "TEXTttxt", 8), 0);

  // Clearing the Finder info leaves nothing to store, so the companion file is removed rather than
  // rewritten.
  EXPECT_EQ(UpdateCompanion(item, [](Companion &c) { c.finderInfo = {}; }), noErr);
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>({"Report.txt"}));
}

TEST(CompanionStore, LeavesDamagedCompanionsAsTheyAre) {
  TempFolder folder;
  const std::string item = folder.File("a", "data");
  folder.File("._a", "not a companion");
  EXPECT_EQ(ReadCompanion(item).state, CompanionFile::kDamaged);
  // The damaged state stops UpdateCompanion before the change runs; the next line checks that the
  // bytes survived.
  EXPECT_EQ(UpdateCompanion(item, SetType), ioErr);
  EXPECT_EQ(Contents(CompanionPath(item)), "not a companion");
}

TEST(CompanionStore, CompanionsFollowTheirItems) {
  TempFolder folder;
  const std::string item = folder.File("a", "data");
  folder.Folder("sub");
  ASSERT_EQ(UpdateCompanion(item, SetType), noErr);
  const std::string companionBytes = Contents(CompanionPath(item));

  const std::string moved = folder / "sub/b";
  // The move crosses into another folder, and the companion follows as sub/._b.
  EXPECT_EQ(vigil::files::RenameWithCompanion(item, moved), noErr);
  EXPECT_EQ(Contents(CompanionPath(moved)), companionBytes);
  EXPECT_FALSE(std::filesystem::exists(CompanionPath(item)));

  const std::string copy = folder.File("copy", "data");
  EXPECT_EQ(vigil::files::CopyCompanion(moved, copy), noErr);
  EXPECT_EQ(Contents(CompanionPath(copy)), companionBytes);

  // A rename onto an existing item is refused and changes nothing.
  EXPECT_EQ(vigil::files::RenameWithCompanion(copy, moved), dupFNErr);
  EXPECT_EQ(Contents(moved), "data");

  // An item without a companion does not take over one left at its new name.
  const std::string plain = folder.File("plain", "data");
  folder.File("._renamed", "left behind");
  EXPECT_EQ(vigil::files::RenameWithCompanion(plain, folder / "renamed"), noErr);
  EXPECT_FALSE(std::filesystem::exists(folder / "._renamed"));
  // Deleted so that the top folder's final listing holds only copy, its companion and sub.
  ASSERT_EQ(vigil::files::DeleteWithCompanion(folder / "renamed"), noErr);

  EXPECT_EQ(vigil::files::DeleteWithCompanion(moved), noErr);
  EXPECT_EQ(Names(folder / "sub"), std::vector<std::string>());
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>({"._copy", "copy", "sub"}));
}

TEST(CompanionStore, FoldersHoldingOnlyOrphanedCompanionsAreEmpty) {
  TempFolder folder;
  folder.File("full/item");
  folder.File("orphans/._gone", "x");
  // A real item makes RemoveOrphanCompanions refuse, so the folder stays and the answer is busy.
  EXPECT_EQ(vigil::files::DeleteWithCompanion(folder / "full"), fBsyErr);
  // Nothing named gone sits beside ._gone, so it is unlinked and the second rmdir succeeds.
  EXPECT_EQ(vigil::files::DeleteWithCompanion(folder / "orphans"), noErr);
  EXPECT_FALSE(std::filesystem::exists(folder / "orphans"));
}

}  // namespace
