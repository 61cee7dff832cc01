/*
 * Exercises the naming calls against real folders in a temporary directory: numbered unique names,
 * folder paths made component by component, creation and renaming with platform strings and UTF-8,
 * trash membership with the data home redirected, and path lookups that keep symbolic links. The
 * helpers turn HFSUniStr255 into std::u16string so that answers compare as strings.
 */
#include "lib/files/naming.h"

#include "platform/files/catalog.h"
#include "platform/text/cf_base.h"
#include "tests/support/file_references.hpp"
#include "tests/support/platform_strings.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_folder.hpp"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace {

using vigil::testing::PathOf;
using vigil::testing::RefOf;
using vigil::testing::TempFolder;

using vigil::testing::String;

std::u16string Units(const HFSUniStr255 &name) {
  return {reinterpret_cast<const char16_t *>(name.unicode), name.length};
}

// Asks for a free name derived from the item's own name in its folder; a failed call is reported
// by the expectation, and whatever was written is still returned.
std::u16string UniqueName(const std::string &path) {
  const FSRef ref = RefOf(path);
  HFSUniStr255 name{};
  EXPECT_EQ(FSRefMakeUniqueName(&ref, nullptr, &name), noErr);
  return Units(name);
}

TEST(Naming, UniqueNamesCountUpPastTakenOnes) {
  TempFolder folder;
  folder.File("Report.txt");
  // The file itself holds "Report.txt", so the first numbered candidate, #2, is the answer.
  EXPECT_EQ(UniqueName(folder / "Report.txt"), u"Report#2.txt");
  folder.File("Report#2.txt");
  EXPECT_EQ(UniqueName(folder / "Report.txt"), u"Report#3.txt");
  folder.File("Version 1.5");
  // The digit after the dot keeps "1.5" in the base, so the number goes at the very end.
  EXPECT_EQ(UniqueName(folder / "Version 1.5"), u"Version 1.5#2");
  folder.File(".profile");
  EXPECT_EQ(UniqueName(folder / ".profile"), u".profile#2");  // stays hidden

  // 251 + 4 = 255 units, the longest allowed name, so the numbered form has to drop two base units
  // to stay at 255.
  const std::string longName = std::string(251, 'x') + ".txt";
  folder.File(longName);
  const std::u16string unique = UniqueName(folder / longName);
  EXPECT_EQ(unique.size(), 255u);
  EXPECT_EQ(unique, std::u16string(249, u'x') + u"#2.txt");

  // A proposed name that is free is answered as it is.
  const FSRef ref = RefOf(folder / "Report.txt");
  HFSUniStr255 proposed{};
  const std::u16string free = u"Other.txt";
  proposed.length = static_cast<UInt16>(free.size());
  std::copy(free.begin(), free.end(), proposed.unicode);
  HFSUniStr255 answer{};
  ASSERT_EQ(FSRefMakeUniqueName(&ref, &proposed, &answer), noErr);
  EXPECT_EQ(Units(answer), free);
}

TEST(Naming, FolderPathsAreMadeWhereMissing) {
  TempFolder folder;
  FSRef start = RefOf(folder.path());
  folder.Folder("a");
  // The link stands in for an alias to a folder; walking through it must create b/d inside a.
  std::filesystem::create_directory_symlink(folder / "a", folder / "link");
  FSRef last{};
  // The leading, doubled and trailing slashes add no components, so this makes a/b/c under the
  // start folder.
  ASSERT_EQ(FSRefCreateFolderPath(&start, String("/a/b//c/").get(), kFSCatInfoNone, nullptr, &last),
            noErr);
  EXPECT_EQ(PathOf(last), folder / "a/b/c");
  ASSERT_EQ(FSRefCreateFolderPath(&start, String("link/b/d").get(), kFSCatInfoNone, nullptr, &last),
            noErr);
  EXPECT_EQ(PathOf(last), folder / "a/b/d");
  folder.File("a/file");
  // A plain file in the middle of the path stops the walk with errFSNotAFolder.
  EXPECT_EQ(FSRefCreateFolderPath(&start, String("a/file/e").get(), kFSCatInfoNone, nullptr, &last),
            errFSNotAFolder);
  EXPECT_EQ(FSRefCreateFolderPath(&start, String("").get(), kFSCatInfoNone, nullptr, &last),
            kLibEmptyPathErr);
  EXPECT_EQ(FSRefCreateFolderPath(&start, nullptr, kFSCatInfoNone, nullptr, &last),
            kLibMissingArgErr);
  // With no start the absolute path is walked from the root, and a null outRef is allowed.
  ASSERT_EQ(FSRefCreateFolderPath(nullptr, String(folder / "x/y").get(), kFSCatInfoNone, nullptr,
                                  nullptr),
            noErr);
  EXPECT_TRUE(std::filesystem::is_directory(folder / "x/y"));
}

TEST(Naming, ItemsAreCreatedAndRenamed) {
  TempFolder folder;
  FSRef ref = RefOf(folder.path());
  // The parent and the output may be one record.
  ASSERT_EQ(FSRefCreateFile(&ref, String("Caf\xC3\xA9").get(), kFSCatInfoNone, nullptr, &ref), noErr);
  EXPECT_EQ(PathOf(ref), folder / "Caf\xC3\xA9");
  char buffer[kFSRefNameUTF8Capacity + 1];
  UInt32 length = 0;
  ASSERT_EQ(FSRefGetNameUTF8(&ref, buffer, &length), noErr);
  EXPECT_EQ(std::string(buffer), "Caf\xC3\xA9");
  EXPECT_EQ(length, 5u);

  FSRef renamed{};
  // A length of 6 takes only the first six bytes, dropping " and more".
  ASSERT_EQ(FSRefSetNameUTF8(&ref, "Tea\xE2\x82\xAC and more", 6, &renamed), noErr);
  EXPECT_EQ(PathOf(renamed), folder / "Tea\xE2\x82\xAC");
  ASSERT_EQ(FSRefSetName(&renamed, String("Coffee").get(), &renamed), noErr);
  CFMutableStringRef name = nullptr;
  ASSERT_EQ(FSRefCopyName(&renamed, &name), noErr);
  EXPECT_EQ(std::string(CFStringGetCStringPtr(name, kCFStringEncodingUTF8)), "Coffee");
  CFRelease(name);

  const FSRef parent = RefOf(folder.path());
  FSRef found{};
  EXPECT_EQ(FSRefMakeFSRefUTF8(&parent, "Coffee", -1, &found), noErr);
  EXPECT_EQ(FSRefMakeFSRefUTF8(&parent, "Milk", -1, &found), fnfErr);
  // A byte sequence that is not valid UTF-8 is rejected before any rename.
  EXPECT_EQ(FSRefSetNameUTF8(&renamed, "\xFF", -1, nullptr), kLibTextConversionErr);

  // 256 units is one over the limit, so creation fails before the catalog is asked.
  EXPECT_EQ(FSRefCreateFile(&parent, String(std::string(256, 'n')).get(), kFSCatInfoNone, nullptr,
                            &found),
            kLibSizeErr);
  EXPECT_EQ(FSRefCreateFile(&parent, nullptr, kFSCatInfoNone, nullptr, &found), kLibMissingArgErr);
  UInt32 dirID = 0;
  ASSERT_EQ(FSRefCreateFolder(&parent, String("Box").get(), kFSCatInfoNone, nullptr, &found, &dirID),
            noErr);
  EXPECT_GE(dirID, 16u);
  EXPECT_EQ(FSRefCreateFolder(&parent, String("Box").get(), kFSCatInfoNone, nullptr, &found, nullptr),
            dupFNErr);
}

TEST(Naming, TrashMembershipStartsInsideTheTrashFolder) {
  TempFolder folder;
  vigil::testing::ScopedEnvironment environment;
  // Redirecting the data home moves the trash the lookup finds into this temporary folder.
  environment.set("XDG_DATA_HOME", folder / "data");
  const FSRef outside = RefOf(folder.File("outside"));
  Boolean inTrash = true;
  // With no trash folder yet the lookup finds none and the answer is false, not an error.
  ASSERT_EQ(FSRefIsInTrash(&outside, &inTrash), noErr);  // no trash at all yet
  EXPECT_FALSE(inTrash);

  folder.File("data/Trash/files/old/deep");
  folder.Folder("data/Trash/info");
  // Only items below data/Trash/files count; that folder itself and its own parent are outside.
  for (const auto &[path, expected] :
       std::initializer_list<std::pair<std::string, bool>>{{"data/Trash/files", false},
                                                           {"data/Trash/files/old", true},
                                                           {"data/Trash/files/old/deep", true},
                                                           {"data/Trash", false},
                                                           {"outside", false}}) {
    const FSRef ref = RefOf(folder / path);
    ASSERT_EQ(FSRefIsInTrash(&ref, &inTrash), noErr) << path;
    EXPECT_EQ(inTrash, expected) << path;
  }
  EXPECT_EQ(FSRefIsInTrash(&outside, nullptr), kLibMissingArgErr);
}

TEST(Naming, PosixPathsLeaveAliasesUnresolved) {
  TempFolder folder;
  folder.File("target");
  std::filesystem::create_symlink(folder / "target", folder / "link");
  FSRef ref{};
  ASSERT_EQ(FSPathCFStringToFSRef(String(folder / "link").get(), &ref), noErr);
  EXPECT_EQ(PathOf(ref), folder / "link");
  // A missing path is reported as kLibNotFoundErr, not fnfErr.
  EXPECT_EQ(FSPathCFStringToFSRef(String(folder / "missing").get(), &ref), kLibNotFoundErr);
}

}  // namespace
