/*
 * Tests the path routines against files made in a temporary folder, with companion data standing
 * in for type, creator and resource fork. Each test builds its own folder, makes items and links
 * in it, then checks the strings and codes the routines answer. Answers are compared through the
 * helper string's text. TypedFile and Unique are shorthand used by several tests.
 */
#include "lib/files/path_utilities.h"

#include "platform/core/result_codes.h"
#include "platform/files/aliases.h"
#include "platform/files/catalog.h"
#include "platform/files/companion_store.hpp"
#include "platform/text/cf_base.h"
#include "tests/support/file_references.hpp"
#include "tests/support/platform_strings.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_folder.hpp"

#include <unistd.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

using vigil::testing::FileSpecOf;
using vigil::testing::PathOf;
using vigil::testing::RefOf;

using vigil::testing::String;

// A file whose companion gives it type 'TEXT' and creator 'ttxt'.
std::string TypedFile(const vigil::testing::TempFolder &folder, const std::string &name) {
  const std::string file = folder.File(name, "t");
  vigil::files::Companion companion;
  // The first four bytes of the Finder information are the file type and the next four the
  // creator, so both become non-zero.
  std::memcpy(companion.finderInfo.data(), "TEXTttxt", 8);
  EXPECT_EQ(vigil::files::StoreCompanion(file, companion), noErr);
  return file;
}

std::string Unique(const std::string &name, const std::string &folder) {
  // Wraps the answer so it is released, and compares its text with the expected path.
  return String(GetUniqueFileNameAtPath(String(name).get(), String(folder).get())).text();
}

TEST(PathUtilities, FreeNamesAreNumberedBeforeTheExtension) {
  vigil::testing::TempFolder folder;
  EXPECT_EQ(Unique("photo.jpg", folder.path()), folder / "photo.jpg");
  folder.File("photo.jpg");
  // Once the plain name is taken, the number goes between the stem and ".jpg", counting from 1.
  EXPECT_EQ(Unique("photo.jpg", folder.path()), folder / "photo#1.jpg");
  folder.File("photo#1.jpg");
  EXPECT_EQ(Unique("photo.jpg", folder.path()), folder / "photo#2.jpg");
  folder.File("report");
  EXPECT_EQ(Unique("report", folder.path()), folder / "report#1");
  folder.File(".profile");
  // A name that only begins with a dot counts as having no extension, so the number goes at the
  // very end.
  EXPECT_EQ(Unique(".profile", folder.path()), folder / ".profile#1");

  // With alwaysNumber set, the first free number is used even though "notes.txt" itself is free,
  // padded to three digits.
  const String padded(GetUniqueFileNameAtPathWithLeadingZeros(
      String("notes.txt").get(), String(folder.path()).get(), String("#").get(), true, 3));
  EXPECT_EQ(padded.text(), folder / "notes#001.txt");
  const String wide(GetUniqueFileNameAtPathWithLeadingZeros(
      String("w").get(), String(folder.path()).get(), nullptr, true, 0xFFFFFFFF));
  EXPECT_EQ(wide.text(), "<none>");  // no name can be that long
  const String bare(GetUniqueFileNameAtPathWithLeadingZeros(
      String("report").get(), String(folder.path()).get(), nullptr, false, 0));
  // A null separator puts nothing between stem and number, and minDigits 0 means no padding:
  // "report" is taken, so this gives "report1".
  EXPECT_EQ(bare.text(), folder / "report1");

  // A link that leads nowhere still has its name.
  ASSERT_EQ(symlink("nowhere", (folder / "link.txt").c_str()), 0);
  // A link whose target is missing still takes its own name, so the check looks at the link rather
  // than what it points to.
  EXPECT_EQ(Unique("link.txt", folder.path()), folder / "link#1.txt");

  // A folder that does not exist yet is made, one level.
  EXPECT_EQ(Unique("photo.jpg", folder / "new"), folder / "new/photo.jpg");
  // The missing folder must now exist, made by the call above.
  EXPECT_EQ(access((folder / "new").c_str(), F_OK), 0);
  // A missing name or folder gives no path at all.
  EXPECT_EQ(GetUniqueFileNameAtPath(nullptr, String(folder.path()).get()), nullptr);
  EXPECT_EQ(GetUniqueFileNameAtPath(String("a").get(), nullptr), nullptr);
}

TEST(PathUtilities, TypeCreatorAndResourceForkAreToldFromTheCompanion) {
  vigil::testing::TempFolder folder;
  const std::string typed = TypedFile(folder, "typed");
  const std::string plain = folder.File("plain", "p");
  EXPECT_TRUE(FileHasTypeAndCreator(String(typed).get()));
  EXPECT_FALSE(FileHasTypeAndCreator(String(plain).get()));
  EXPECT_FALSE(FileHasTypeAndCreator(String(folder / "missing").get()));
  EXPECT_FALSE(FileHasTypeAndCreator(nullptr));

  // The companion has type and creator but no fork, so this answer is false.
  EXPECT_FALSE(FileHasResourceFork(String(typed).get(), nullptr));  // no fork at all
  ASSERT_EQ(vigil::files::UpdateCompanion(typed, [](vigil::files::Companion &companion) {
              // Any non-empty fork bytes are enough to make the next check true.
              companion.resourceFork = {0, 0, 1, 0, 1, 2, 3};
            }),
            noErr);
  EXPECT_TRUE(FileHasResourceFork(String(typed).get(), nullptr));
  Boolean isDirectory = false;
  // A folder gives false, with the flag telling the caller why.
  EXPECT_FALSE(FileHasResourceFork(String(folder.path()).get(), &isDirectory));
  EXPECT_TRUE(isDirectory);
  EXPECT_FALSE(FileHasResourceFork(String(folder / "missing").get(), nullptr));
}

TEST(PathUtilities, PathsReferencesAndTriplesConvertBothWays) {
  vigil::testing::TempFolder folder;
  // A non-ASCII letter, a space and a colon in one name check that both conversions keep the name
  // exact.
  const std::string file = folder.File("docs/caf\xC3\xA9 a:b.txt", "x");
  const FSSpec fileSpec = FileSpecOf(file);
  EXPECT_EQ(String(FSSpecToNSStringPath(&fileSpec)).text(), file);

  FSSpec converted{};
  ASSERT_EQ(NSStringPathToFSSpec(String(file).get(), &converted), noErr);
  // The whole record is compared byte by byte, so the conversion must fill every field the same
  // way as the helper.
  EXPECT_EQ(std::memcmp(&converted, &fileSpec, sizeof fileSpec), 0);
  EXPECT_EQ(NSStringPathToFSSpec(nullptr, &converted), paramErr);
  FSSpec priv{};
  const FSRef ref = RefOf(file);
  ASSERT_EQ(FSRefMakeFSSpecPriv(&ref, &priv), noErr);
  EXPECT_EQ(std::memcmp(&priv, &fileSpec, sizeof fileSpec), 0);

  const CFURLRef url = NSStringPathToCFURL(String(file).get());
  ASSERT_NE(url, nullptr);
  // A file's URL must not be marked as a folder path.
  EXPECT_FALSE(CFURLHasDirectoryPath(url));
  EXPECT_EQ(String(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle)).text(), file);
  CFRelease(url);

  // A reference to a link is resolved in place.
  ASSERT_EQ(symlink(file.c_str(), (folder / "link").c_str()), 0);
  FSRef link = RefOf(folder / "link");
  // The reference named the link; the path answered is its target's.
  EXPECT_EQ(String(FSRefToNSStringPath(&link)).text(), file);
  // The reference itself was changed in place to point at the target.
  EXPECT_EQ(PathOf(link), file);
}

TEST(PathUtilities, AliasFilesAreMadeAndResolvedThroughPaths) {
  vigil::testing::TempFolder folder;
  const std::string source = TypedFile(folder, "docs/source.txt");
  const std::string shelf = folder.Folder("shelf");

  FSRef made{};
  ASSERT_EQ(MakeFinderAliasAtPathFromSourcePath(String("to source").get(), String(source).get(),
                                                String(shelf).get(), &made),
            noErr);
  EXPECT_EQ(PathOf(made), shelf + "/to source");
  // The alias file gets a type, creator and resource fork, like the aliases the Finder makes.
  EXPECT_TRUE(FileHasTypeAndCreator(String(shelf + "/to source").get()));
  EXPECT_TRUE(FileHasResourceFork(String(shelf + "/to source").get(), nullptr));
  FSCatalogInfo info{};
  ASSERT_EQ(FSGetCatalogInfo(&made, kFSCatInfoFinderInfo, &info, nullptr, nullptr, nullptr), noErr);
  FInfo finder{};
  std::memcpy(&finder, info.finderInfo, sizeof finder);
  // The alias flag in the Finder flags is what marks the file as an alias.
  EXPECT_NE(finder.fdFlags & kIsAlias, 0);

  EXPECT_EQ(String(NSStringPathResolveAliasesAndLinks(String(shelf + "/to source").get())).text(),
            source);
  // The folder's alias, reached through "~" and a link.
  vigil::testing::ScopedEnvironment environment;
  // "~" in the paths below then expands to the temporary folder.
  environment.set("HOME", folder.path());
  ASSERT_EQ(MakeFinderAliasAtPathFromSourcePath(String("docs alias").get(),
                                                String(folder / "docs").get(), String(shelf).get(),
                                                nullptr),
            noErr);
  // The link target is relative, so it is resolved from the folder holding the link.
  ASSERT_EQ(symlink("shelf", (folder / "shortcut").c_str()), 0);
  EXPECT_EQ(String(NSStringPathResolveAliasesAndLinks(String("~/shortcut/docs alias").get())).text(),
            folder / "docs");
  // A path naming nothing still comes back with "~" expanded.
  EXPECT_EQ(String(NSStringPathResolveAliasesAndLinks(String("~/missing").get())).text(),
            folder / "missing");

  EXPECT_EQ(MakeFinderAliasAtPathFromSourcePath(nullptr, String(source).get(), String(shelf).get(),
                                                nullptr),
            kLibMissingArgErr);
  // A source that does not exist gives paramErr rather than a missing-argument code.
  EXPECT_EQ(MakeFinderAliasAtPathFromSourcePath(String("x").get(), String(folder / "gone").get(),
                                                String(shelf).get(), nullptr),
            paramErr);
  // A second alias with a name already in the folder fails instead of replacing the first.
  EXPECT_EQ(MakeFinderAliasAtPathFromSourcePath(String("to source").get(), String(source).get(),
                                                String(shelf).get(), nullptr),
            dupFNErr);
}

}  // namespace
