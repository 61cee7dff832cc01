/*
 * Runs the temporary-file and folder routines inside a TempFolder that the fixture names as
 * TMPDIR, and checks that the files appear there, so the temporary-items folder the routines look
 * up is that folder. The cases check the two naming schemes and their numbering, the 'Temp' type,
 * exclusive creation past planted symbolic links, the shortening of long prefixes, clearing by
 * creator prefix with case significant, and folders that are created or found with their IDs.
 */
#include "lib/files/temporary_files.h"

#include "lib/files/fork_copying.h"
#include "platform/core/four_char_code.h"
#include "platform/files/catalog.h"
#include "tests/support/file_references.hpp"
#include "tests/support/pascal_strings.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vigil::test::PString;
using vigil::testing::FileSpecOf;
using vigil::testing::TempFolder;

constexpr OSType kCreator = VIGIL_FOUR_CHAR_CODE('A', 'B', 'C', 'D');

// Reads the Pascal name: a length byte, then that many characters.
std::string NameOf(const FSSpec &file) {
  return std::string(reinterpret_cast<const char *>(file.name + 1), file.name[0]);
}

class TemporaryFiles : public ::testing::Test {
 protected:
  // Runs after both members exist, so TMPDIR points at the fresh folder for the whole test.
  TemporaryFiles() { environment_.set("TMPDIR", folder_.path()); }
  TempFolder folder_;
  vigil::testing::ScopedEnvironment environment_;
};

TEST_F(TemporaryFiles, ResourceTemporaryFilesTakeTheNextFreeNumber) {
  FSSpec first{}, second{};
  ASSERT_EQ(CreateTempFileOnVolume(-1, kCreator, &first), noErr);
  ASSERT_EQ(CreateTempFileOnVolume(-1, kCreator, &second), noErr);
  const std::string a = NameOf(first), b = NameOf(second);
  ASSERT_EQ(a.substr(0, 10), "ABCD-Temp-");
  // With nothing in the way the second file takes the first one's number plus one.
  EXPECT_EQ(std::stoul(b.substr(10), nullptr, 16), std::stoul(a.substr(10), nullptr, 16) + 1);
  OSType type = 0;
  ASSERT_EQ(FSpGetTypeAndCreator(&first, &type, nullptr), noErr);
  EXPECT_EQ(type, VIGIL_FOUR_CHAR_CODE('T', 'e', 'm', 'p'));
  EXPECT_TRUE(fs::exists(folder_ / a));
}

// A symbolic link planted at the next name is never followed: the name is taken.
TEST_F(TemporaryFiles, PlainTemporaryFilesAreCreatedExclusively) {
  SInt16 volume = 0;
  SInt32 dirID = 0;
  PString name;
  const PString prefix("log");
  ASSERT_EQ(HCreateTempFile(-1, 2, prefix.get(), 0, &volume, &dirID, name.get()), noErr);
  ASSERT_EQ(name.str().substr(0, 9), "log-temp-");
  // The decimal count that follows "log-temp-".
  const unsigned long number = std::stoul(name.str().substr(9));
  for (unsigned long next = number + 1; next < number + 200; ++next) {
    // Links take the next 199 plain names, to a target that does not exist.
    fs::create_symlink(folder_ / "target", folder_ / ("temp-" + std::to_string(next)));
  }
  PString plain;
  ASSERT_EQ(HCreateTempFile(-1, 2, nullptr, 0, &volume, &dirID, plain.get()), noErr);
  EXPECT_EQ(plain.str().substr(0, 5), "temp-");
  // The target was never created, so no link was followed.
  EXPECT_FALSE(fs::exists(folder_ / "target"));
  EXPECT_FALSE(fs::is_symlink(folder_ / plain.str()));
  // Flag bit 0 is reserved.
  EXPECT_EQ(HCreateTempFile(-1, 2, nullptr, 1, &volume, &dirID, plain.get()), paramErr);
}

// The triple names the file made, whatever the prefix's length: a long prefix
// is shortened so that the number still tells the files apart.
TEST_F(TemporaryFiles, TriplesNameTheFilesMadeEvenWithALongPrefix) {
  // 47 fills the room for the prefix exactly, 48 is cut by one character, 255 is the longest
  // Pascal string.
  for (const size_t length : {3, 47, 48, 255}) {
    const PString prefix(std::string(length, 'p'));
    FSSpec first{}, second{};
    ASSERT_EQ(FSpCreateTempFile(-1, 2, prefix.get(), 0, &first), noErr) << length;
    ASSERT_EQ(FSpCreateTempFile(-1, 2, prefix.get(), 0, &second), noErr) << length;
    EXPECT_NE(NameOf(first), NameOf(second));
    const std::string expected = std::string(std::min<size_t>(length, 47), 'p') + "-temp-";
    for (const FSSpec *file : {&first, &second}) {
      EXPECT_EQ(NameOf(*file).substr(0, expected.size()), expected);
      EXPECT_TRUE(fs::is_regular_file(folder_ / NameOf(*file))) << NameOf(*file);
    }
  }
}

TEST_F(TemporaryFiles, ClearingRemovesTheCreatorsFilesOnly) {
  // Every name beginning with ABCD goes, whatever follows; "abcd-Temp-1" stays since case counts.
  for (const char *name : {"ABCD-Temp-3C5A1B2F", "ABCDnotes", "ABCD-Temp-1", "abcd-Temp-1", "other"}) {
    folder_.File(name, "x");
  }
  // A folder with the prefix is not deleted.
  fs::create_directory(folder_ / "ABCD-folder");
  ASSERT_EQ(DeleteAllTempFilesOnVolume(-1, kCreator), noErr);
  std::vector<std::string> left;
  for (const auto &entry : fs::directory_iterator(folder_.path())) left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"ABCD-folder", "abcd-Temp-1", "other"}));
}

TEST_F(TemporaryFiles, FoldersAreCreatedOrFound) {
  const FSSpec base = FileSpecOf(folder_.path());
  const FSRef ref = vigil::testing::RefOf(folder_.path());
  FSCatalogInfo info{};
  ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNodeID, &info, nullptr, nullptr, nullptr), noErr);
  // The folder's node ID serves as its directory ID.
  const auto baseID = static_cast<SInt32>(info.nodeID);
  const PString a("a"), b("b"), c("c");
  SInt32 first = 0, again = 0;
  ASSERT_EQ(FSCreateFolder(base.vRefNum, baseID, a.get(), &first), noErr);
  // The second call finds the folder made by the first.
  ASSERT_EQ(FSCreateFolder(base.vRefNum, baseID, a.get(), &again), noErr);
  EXPECT_EQ(first, again);
  EXPECT_EQ(FSCreateFolder(base.vRefNum, baseID, a.get(), nullptr), noErr);
  SInt32 last = 0;
  // a exists already and is found; b and c are created inside it.
  ASSERT_EQ(FSCreateSubFolders(base.vRefNum, baseID, &last, 3, a.get(), b.get(), c.get()), noErr);
  EXPECT_TRUE(fs::is_directory(folder_ / "a/b/c"));
  FSSpec folder{};
  ASSERT_EQ(FSMakeFolderFSSpec(base.vRefNum, last, &folder), noErr);
  // The last ID is that of c, the deepest folder.
  EXPECT_EQ(NameOf(folder), "c");
}

}  // namespace
