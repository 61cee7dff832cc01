/*
 * Checks the unique-name routines against a temporary folder on disk. Helpers turn a path into a
 * volume reference and directory ID through catalog info, build classic and 16-bit name records,
 * and run the classic and H searches with default arguments. Each test fills the folder with files
 * chosen so that a known variant is the first free one. After a search, CreateExclusively shows
 * that the returned name really was free on disk.
 */
#include "lib/files/unique_names.h"

#include "platform/core/result_codes.h"
#include "platform/files/catalog.h"
#include "platform/files/standard_folders.h"
#include "tests/support/file_references.hpp"
#include "tests/support/pascal_strings.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_folder.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

using vigil::test::PString;
using vigil::testing::PathOf;
using vigil::testing::RefOf;

// Claims a name with O_EXCL, which fails when anything has it already.
bool CreateExclusively(const std::string &path) {
  // O_EXCL makes open fail when the path exists, so success proves the name was free at that
  // moment.
  const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  close(fd);
  return true;
}

struct Folder {
  SInt16 vRefNum;
  SInt32 dirID;
};

// A folder's node ID serves as its directory ID, which the classic calls take together with the
// volume.
Folder FolderOf(const std::string &path) {
  const FSRef ref = RefOf(path);
  FSCatalogInfo info{};
  EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNodeID | kFSCatInfoVolume, &info, nullptr, nullptr,
                             nullptr),
            noErr);
  return {info.volume, static_cast<SInt32>(info.nodeID)};
}

// The item need not exist: the spec only names it inside the folder.
FSSpec InFolder(const std::string &folder, const std::string &name) {
  const Folder where = FolderOf(folder);
  FSSpec fileSpec{};
  fileSpec.vRefNum = where.vRefNum;
  fileSpec.parID = where.dirID;
  fileSpec.name[0] = static_cast<unsigned char>(name.size());
  std::memcpy(fileSpec.name + 1, name.data(), name.size());
  return fileSpec;
}

std::string NameOf(const FSSpec &fileSpec) {
  return std::string(reinterpret_cast<const char *>(fileSpec.name + 1), fileSpec.name[0]);
}

// The record is value-initialised, so units past the length stay zero.
HFSUniStr255 Unicode(const std::u16string &name) {
  HFSUniStr255 record{};
  record.length = static_cast<UInt16>(name.size());
  std::copy(name.begin(), name.end(), record.unicode);
  return record;
}

class UniqueNamesTest : public ::testing::Test {
 protected:
  // The first variant of a name free in the folder (and the other folder).
  std::string ClassicUnique(const std::string &name, const std::string *other = nullptr) {
    FSSpec item = InFolder(folder_.path(), name);
    FSSpec destination{};
    // A spec naming the other folder itself, which FSpMakeNameUnique resolves to that folder's ID.
    if (other != nullptr) destination = vigil::testing::FileSpecOf(*other);
    EXPECT_EQ(FSpMakeNameUnique(&item, other != nullptr ? &destination : nullptr), noErr);
    return NameOf(item);
  }

  std::string HUnique(const std::string &name, UInt32 maxLength = 255) {
    const Folder where = FolderOf(folder_.path());
    const PString wanted(name);
    PString out;
    // Alternate values of 0 and 0 mean there is no alternate folder, so only folder_ is searched.
    EXPECT_EQ(HMakeUniqueName(where.vRefNum, where.dirID, wanted.get(), 0, 0, false, maxLength,
                              out.get()),
              noErr);
    return out.str();
  }

  vigil::testing::TempFolder folder_;
};

TEST_F(UniqueNamesTest, ClassicVariantsFollowTheNameWithinThirtyOneBytes) {
  // No item has "Report" yet, so the name comes back unchanged.
  EXPECT_EQ(ClassicUnique("Report"), "Report");
  folder_.File("Report");
  EXPECT_EQ(ClassicUnique("Report"), "Report#1");
  folder_.File("Report#1");
  EXPECT_EQ(ClassicUnique("Report"), "Report#2");
  folder_.File("Notes.txt");
  // Classic variants keep no extension: "#1" goes after ".txt".
  EXPECT_EQ(ClassicUnique("Notes.txt"), "Notes.txt#1");

  const std::string thirty(30, 'x');
  folder_.File(thirty);
  // 30 bytes plus "#1" would be 32, so the name keeps 29 to stay at 31.
  EXPECT_EQ(ClassicUnique(thirty), std::string(29, 'x') + "#1");
  const std::string thirtyOne(31, 'y');
  folder_.File(thirtyOne);
  FSSpec item = InFolder(folder_.path(), thirtyOne);
  // The 31-byte name exists, so MakeFilenameUnique searches; there is no room for a suffix, so 29
  // bytes stay.
  ASSERT_EQ(MakeFilenameUnique(&item), noErr);
  EXPECT_EQ(NameOf(item), std::string(29, 'y') + "#1");
  EXPECT_TRUE(CreateExclusively(folder_ / NameOf(item)));

  // An absent name is left as it is.
  FSSpec absent = InFolder(folder_.path(), "absent");
  ASSERT_EQ(MakeFilenameUnique(&absent), noErr);
  EXPECT_EQ(NameOf(absent), "absent");
}

TEST_F(UniqueNamesTest, AHundredTakenVariantsAreSteppedOver) {
  const std::string name(25, 'n');
  folder_.File(name);
  for (int i = 1; i <= 100; ++i) folder_.File(name + "#" + std::to_string(i));
  const std::string found = ClassicUnique(name);
  // 25 bytes plus "#101" make 29, within 31, so the name stays whole; substr(0, 27) returns all 25
  // bytes.
  EXPECT_EQ(found, name.substr(0, 27) + "#101");
  EXPECT_TRUE(CreateExclusively(folder_ / found));

  folder_.File("photo.jpg");
  for (int i = 1; i <= 100; ++i) folder_.File("photo#" + std::to_string(i) + ".jpg");
  // A 5-byte base, "#101" and ".jpg" make 13 bytes, far under 255, so nothing is cut.
  EXPECT_EQ(HUnique("photo.jpg"), "photo#101.jpg");
  EXPECT_TRUE(CreateExclusively(folder_ / "photo#101.jpg"));
}

TEST_F(UniqueNamesTest, TwoFoldersAtOnceGiveANameFreeInBoth) {
  vigil::testing::TempFolder other;
  other.File("Report");
  other.File("Report#1");
  folder_.File("Report#2");
  const std::string otherPath = other.path();
  // "Report" and "#1" are taken in other and "#2" in folder_, so "#3" is the first variant free in
  // both.
  const std::string found = ClassicUnique("Report", &otherPath);
  EXPECT_EQ(found, "Report#3");
  EXPECT_TRUE(CreateExclusively(folder_ / found));
  EXPECT_TRUE(CreateExclusively(other / found));

  // Only the destination tested.
  FSSpec item = InFolder(folder_.path(), "Report#2");
  const FSSpec destination = vigil::testing::FileSpecOf(otherPath);
  // "Report#2" is free in other, so the name stays even though folder_ holds it.
  ASSERT_EQ(FSpMakeNameUniqueWithOptions(&item, &destination, true), noErr);
  EXPECT_EQ(NameOf(item), "Report#2");
  EXPECT_EQ(FSpMakeNameUniqueWithOptions(&item, nullptr, true), paramErr);
  EXPECT_EQ(FSpMakeNameUnique(nullptr, nullptr), paramErr);
  const FSSpec notAFolder = vigil::testing::FileSpecOf(other / "Report");
  // A spec naming a file is refused as a destination.
  EXPECT_EQ(FSpMakeNameUnique(&item, &notAFolder), dirNFErr);

  // HMakeUniqueName over both folders, and the alternate one alone.
  const Folder main = FolderOf(folder_.path()), alternate = FolderOf(otherPath);
  const PString wanted("Report");
  PString out;
  ASSERT_EQ(HMakeUniqueName(main.vRefNum, main.dirID, wanted.get(), alternate.vRefNum,
                            alternate.dirID, false, 31, out.get()),
            noErr);
  EXPECT_EQ(out.str(), "Report#4");  // #3 was claimed above
  ASSERT_EQ(HMakeUniqueName(main.vRefNum, main.dirID, wanted.get(), alternate.vRefNum,
                            alternate.dirID, true, 31, out.get()),
            noErr);
  // other holds "Report", "#1" and now "#3", so "#2" is the first free there; folder_ is not
  // asked.
  EXPECT_EQ(out.str(), "Report#2");
  // onlyAlternate without an alternate folder.
  EXPECT_EQ(HMakeUniqueName(main.vRefNum, main.dirID, wanted.get(), 0, 0, true, 31, out.get()),
            paramErr);
}

TEST_F(UniqueNamesTest, ExtensionsStayAfterTheNumberWithinTheLimit) {
  folder_.File("Report.txt");
  EXPECT_EQ(HUnique("Report.txt"), "Report#1.txt");
  folder_.File("Version 1.5");  // a digit after the dot: no extension
  EXPECT_EQ(HUnique("Version 1.5"), "Version 1.5#1");
  folder_.File("report");
  EXPECT_EQ(HUnique("report"), "report#1");

  folder_.File("Annual Repor");
  // The wanted name cut to 12, "Annual Repor", is taken. Base 13 plus "#1" plus ".txt" overflows
  // by 7, so the base keeps "Annual".
  EXPECT_EQ(HUnique("Annual Report.txt", 12), "Annual#1.txt");
  folder_.File("Annual#1.txt");
  // "#2" overflows by the same 7, so the base is cut the same way.
  EXPECT_EQ(HUnique("Annual Report.txt", 12), "Annual#2.txt");

  // A short base and a long extension: the extension gives way.
  folder_.File("a.bcdefghij");
  // Base 1, "#1" and an extension of 10 overflow 11 by 2, which is more than the base, so the
  // extension keeps 8 units.
  EXPECT_EQ(HUnique("a.bcdefghij", 11), "a#1.bcdefgh");
}

TEST_F(UniqueNamesTest, RenamingUniquelyLeavesAFreeNameAlone) {
  folder_.File("Report", "r");
  FSSpec item = vigil::testing::FileSpecOf(folder_ / "Report");
  const PString same("Report");
  // The item is ignored during the test, so its own name counts as free and no rename happens.
  ASSERT_EQ(FSpRenameUniquely(&item, nullptr, same.get()), noErr);
  EXPECT_EQ(NameOf(item), "Report");  // its own name is taken by itself only

  folder_.File("Draft", "d");
  const PString draft("Draft");
  ASSERT_EQ(FSpRenameUniquely(&item, nullptr, draft.get()), noErr);
  // "Draft" belongs to another file, so the item moves to "Draft#1" and "Report" is gone.
  EXPECT_EQ(NameOf(item), "Draft#1");
  EXPECT_EQ(access((folder_ / "Draft#1").c_str(), F_OK), 0);
  EXPECT_NE(access((folder_ / "Report").c_str(), F_OK), 0);
  EXPECT_EQ(FSpRenameUniquely(nullptr, nullptr, nullptr), paramErr);
}

TEST_F(UniqueNamesTest, SixteenBitNamesUseAllTwoHundredFiftyFiveUnits) {
  // 255 units; in ASCII, since a Linux name holds at most 255 bytes.
  const std::u16string longName = std::u16string(251, u'a') + u".txt";
  const Folder where = FolderOf(folder_.path());
  const HFSUniStr255 wanted = Unicode(longName);
  HFSUniStr255 out{};
  // No item has the name yet, so all 255 units come back unchanged.
  ASSERT_EQ(FSMakeUniqueName(where.vRefNum, where.dirID, &wanted, 0, 0, false, &out), noErr);
  EXPECT_EQ(out.length, 255);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t *>(out.unicode), out.length), longName);

  FSRef made{};
  ASSERT_EQ(FSCreateUniqueFile(where.vRefNum, where.dirID, &wanted, kFSCatInfoNone, nullptr,
                               &made, nullptr),
            noErr);
  // This second call finds the 255-unit name taken by the first file and creates a file under a
  // variant.
  ASSERT_EQ(FSCreateUniqueFile(where.vRefNum, where.dirID, &wanted, kFSCatInfoNone, nullptr,
                               &made, nullptr),
            noErr);
  // The second file: the base cut by the suffix's two units, the extension kept.
  const std::u16string expected = longName.substr(0, 249) + u"#1.txt";
  FSCatalogInfo info{};
  HFSUniStr255 name{};
  ASSERT_EQ(FSGetCatalogInfo(&made, kFSCatInfoNone, &info, &name, nullptr, nullptr), noErr);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t *>(name.unicode), name.length), expected);

  // Names outside ASCII are compared and made in their 16-bit form.
  const HFSUniStr255 accented = Unicode(u"r\u00E9sum\u00E9.txt");
  // Created under its own name, so the search below must step on to "#1".
  ASSERT_EQ(FSCreateUniqueFile(where.vRefNum, where.dirID, &accented, kFSCatInfoNone, nullptr,
                               nullptr, nullptr),
            noErr);
  ASSERT_EQ(FSMakeUniqueName(where.vRefNum, where.dirID, &accented, 0, 0, false, &out), noErr);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t *>(out.unicode), out.length),
            u"r\u00E9sum\u00E9#1.txt");
  // On disk the name is the UTF-8 form of the 16-bit variant; the exclusive create shows it was
  // free.
  EXPECT_TRUE(CreateExclusively(folder_ / "r\xC3\xA9sum\xC3\xA9#1.txt"));

  // The out name may be the wanted one.
  HFSUniStr255 inPlace = wanted;
  // The 255-unit name is now taken, so the record is overwritten in place with a variant.
  ASSERT_EQ(FSMakeUniqueName(where.vRefNum, where.dirID, &inPlace, 0, 0, false, &inPlace), noErr);
  // The length stays 255 because the variant is cut to the limit.
  EXPECT_EQ(inPlace.length, 255);
  EXPECT_NE(std::u16string(reinterpret_cast<const char16_t *>(inPlace.unicode), inPlace.length),
            longName);
}

TEST_F(UniqueNamesTest, FilesAreCreatedUnderFreeNames) {
  const Folder where = FolderOf(folder_.path());
  const PString wanted("Log.txt");
  FSRef first{}, second{};
  FSSpec secondSpec{};
  ASSERT_EQ(HCreateUniqueFile(where.vRefNum, where.dirID, wanted.get(), kFSCatInfoNone, nullptr,
                              &first, nullptr),
            noErr);
  ASSERT_EQ(HCreateUniqueFile(where.vRefNum, where.dirID, wanted.get(), kFSCatInfoNone, nullptr,
                              &second, &secondSpec),
            noErr);
  EXPECT_EQ(PathOf(first), folder_ / "Log.txt");
  // The first call took "Log.txt", so the second gets the "#1" variant with the extension kept.
  EXPECT_EQ(PathOf(second), folder_ / "Log#1.txt");
  EXPECT_EQ(NameOf(secondSpec), "Log#1.txt");

  // A standard folder, made when missing: temporary items under $TMPDIR.
  vigil::testing::ScopedEnvironment environment;
  // Points the temporary folder at folder_, so the standard-folder lookup lands where "Log.txt"
  // and "Log#1.txt" already are.
  environment.set("TMPDIR", folder_.path());
  FSRef temporary{};
  ASSERT_EQ(HCreateUniqueSpecialFolderFile(where.vRefNum, kTemporaryFolderType, wanted.get(),
                                           kFSCatInfoNone, nullptr, &temporary, nullptr),
            noErr);
  // Both of those names are taken there, so the third file is "Log#2.txt".
  EXPECT_EQ(PathOf(temporary), folder_ / "Log#2.txt");
}

}  // namespace
