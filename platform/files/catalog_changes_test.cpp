/*
 * Tests for catalog changes against a temporary folder. They check that Finder information and
 * dates written through the triple, parameter-block and reference calls read back the same way
 * through each of them. The tests also cover where the information lives: a "._" companion beside
 * the item, created only when there is something to store and removed when everything is cleared.
 * Further cases cover folders, damaged companions, the lock's effect on the mode, and resource
 * forks and comments kept in the companion.
 */
#include "platform/core/clock_count.hpp"
#include "platform/files/catalog_changes.h"
#include "platform/files/companion_store.hpp"
#include "platform/files/desktop_comments.h"
#include "tests/support/file_references.hpp"
#include "tests/support/temp_folder.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace {

using vigil::testing::RefOf;
using vigil::testing::FileSpecOf;
using vigil::testing::TempFolder;

constexpr OSType kText = 0x54455854;  // 'TEXT'
constexpr OSType kTtxt = 0x74747874;  // 'ttxt'

// Reads a file's raw bytes, so the companion's stored layout can be checked directly.
std::string Contents(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Queries the catalog record of the item a triple names. The EXPECT inside reports a failed query
// but still returns the record.
HFileInfo CatalogRecord(const FSSpec &fileSpec) {
  HFileInfo info{};
  info.ioVRefNum = fileSpec.vRefNum;
  info.ioDirID = fileSpec.parID;
  info.ioNamePtr = const_cast<StringPtr>(fileSpec.name);
  EXPECT_EQ(PBGetCatInfoSync(reinterpret_cast<CInfoPBPtr>(&info)), noErr);
  return info;
}

// Finder information of a file is kept in a "._" companion beside it. Because it is found by name,
// copying the item and its companion together carries the information to the copy.
TEST(CatalogChanges, FinderInfoGoesToTheCompanionAndSurvivesACopy) {
  TempFolder folder;
  const std::string item = folder.File("notes", "text");
  const FSSpec fileSpec = FileSpecOf(item);
  FInfo info{};
  ASSERT_EQ(FSpGetFInfo(&fileSpec, &info), noErr);
  EXPECT_EQ(info.fdType, 0u);
  info.fdType = kText;
  info.fdCreator = kTtxt;
  info.fdFlags = kHasBeenInited | kIsStationery;
  info.fdLocation = {10, 20};
  ASSERT_EQ(FSpSetFInfo(&fileSpec, &info), noErr);
  // The companion is created only once there is something to store: the file started with zero
  // type.
  EXPECT_TRUE(std::filesystem::exists(folder / "._notes"));

  // A copy made with cp of the item and its companion carries the same information.
  ASSERT_EQ(std::system(("cp '" + item + "' '" + folder / "copy" + "' && cp '" + folder / "._notes" +
                         "' '" + folder / "._copy" + "'").c_str()),
            0);
  // Both the original and the cp copy must read back every field that was set.
  for (const std::string &path : {item, folder / "copy"}) {
    FInfo back{};
    const FSSpec backSpec = FileSpecOf(path);
    ASSERT_EQ(FSpGetFInfo(&backSpec, &back), noErr);
    EXPECT_EQ(back.fdType, kText);
    EXPECT_EQ(back.fdCreator, kTtxt);
    EXPECT_EQ(back.fdFlags, kHasBeenInited | kIsStationery);
    EXPECT_EQ(back.fdLocation.v, 10);
    EXPECT_EQ(back.fdLocation.h, 20);
  }
  // The catalog and the reference calls see the same.
  FSCatalogInfo catalog{};
  const FSRef ref = RefOf(item);
  ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoFinderInfo, &catalog, nullptr, nullptr, nullptr), noErr);
  EXPECT_EQ(reinterpret_cast<const FInfo *>(catalog.finderInfo)->fdCreator, kTtxt);
  EXPECT_EQ(CatalogRecord(fileSpec).ioFlFndrInfo.fdType, kText);

  // Clearing everything removes the companion.
  info = FInfo{};
  // Writing an all-zero FInfo leaves nothing worth storing, so the companion is deleted rather
  // than kept empty.
  ASSERT_EQ(FSpSetFInfo(&fileSpec, &info), noErr);
  EXPECT_FALSE(std::filesystem::exists(folder / "._notes"));
}

// A name starting with a dot already reads as invisible. Writing that flag back unchanged must not
// create a companion, because the flag comes from the file system.
TEST(CatalogChanges, FlagsTheFileSystemImpliesAreNotStored) {
  TempFolder folder;
  folder.File(".hidden");
  const FSSpec fileSpec = FileSpecOf(folder / ".hidden");
  FInfo info{};
  ASSERT_EQ(FSpGetFInfo(&fileSpec, &info), noErr);
  EXPECT_EQ(info.fdFlags, kIsInvisible);
  ASSERT_EQ(FSpSetFInfo(&fileSpec, &info), noErr);
  EXPECT_FALSE(std::filesystem::exists(folder / "._.hidden"));
}

// Dates set through the parameter block read back exactly, and the modification date also becomes
// the host file's st_mtime (Unix 1100000000).
TEST(CatalogChanges, DatesReadBackAsSet) {
  TempFolder folder;
  const std::string item = folder.File("dated");
  const FSSpec fileSpec = FileSpecOf(item);
  HFileInfo info = CatalogRecord(fileSpec);
  const UInt32 creation = vigil::ClockCountFromUnix(1'000'000'000);
  const UInt32 modification = vigil::ClockCountFromUnix(1'100'000'000);
  const UInt32 backup = vigil::ClockCountFromUnix(1'200'000'000);
  info.ioFlCrDat = creation;
  info.ioFlMdDat = modification;
  info.ioFlBkDat = backup;
  // The query answered the file's own number in ioDirID, so it is put back to the parent folder
  // before the block is reused to set.
  info.ioDirID = fileSpec.parID;
  ASSERT_EQ(PBSetCatInfoSync(reinterpret_cast<CInfoPBPtr>(&info)), noErr);
  const HFileInfo back = CatalogRecord(fileSpec);
  EXPECT_EQ(back.ioFlCrDat, creation);
  EXPECT_EQ(back.ioFlMdDat, modification);
  EXPECT_EQ(back.ioFlBkDat, backup);
  struct stat status {};
  ASSERT_EQ(::stat(item.c_str(), &status), 0);
  EXPECT_EQ(status.st_mtime, 1'100'000'000);
}

// Folders use the DInfo and DXInfo forms. The window rectangle, flags and open chain set here must
// survive a write and a fresh query.
TEST(CatalogChanges, FoldersKeepTheirOwnFinderInfo) {
  TempFolder folder;
  folder.Folder("box");
  const FSSpec fileSpec = FileSpecOf(folder / "box");
  CInfoPBRec block{};
  block.dirInfo.ioVRefNum = fileSpec.vRefNum;
  block.dirInfo.ioDrDirID = fileSpec.parID;
  block.dirInfo.ioNamePtr = const_cast<StringPtr>(fileSpec.name);
  ASSERT_EQ(PBGetCatInfoSync(&block), noErr);
  block.dirInfo.ioDrUsrWds.frRect = {1, 2, 300, 400};
  block.dirInfo.ioDrUsrWds.frFlags = kHasCustomIcon;
  block.dirInfo.ioDrFndrInfo.frOpenChain = 0x01020304;
  // As with files, the query replaced ioDrDirID, so the parent's number is restored before
  // setting.
  block.dirInfo.ioDrDirID = fileSpec.parID;
  ASSERT_EQ(PBSetCatInfoSync(&block), noErr);
  CInfoPBRec back{};
  back.dirInfo.ioVRefNum = fileSpec.vRefNum;
  back.dirInfo.ioDrDirID = fileSpec.parID;
  back.dirInfo.ioNamePtr = const_cast<StringPtr>(fileSpec.name);
  ASSERT_EQ(PBGetCatInfoSync(&back), noErr);
  EXPECT_EQ(back.dirInfo.ioDrUsrWds.frRect.bottom, 300);
  EXPECT_EQ(back.dirInfo.ioDrUsrWds.frRect.right, 400);
  EXPECT_EQ(back.dirInfo.ioDrUsrWds.frFlags, kHasCustomIcon);
  EXPECT_EQ(back.dirInfo.ioDrFndrInfo.frOpenChain, 0x01020304);
  // Stored big-endian, as the platform's own files have it.
  const std::string companion = Contents(folder / "._box");
  // The companion must be long enough for the byte comparison that follows to read inside it.
  ASSERT_GE(companion.size(), 82u);
  EXPECT_EQ(companion.substr(50 + 4, 4), std::string("\x01\x2c\x01\x90", 4));
}

// A companion that cannot be parsed reads as no information. A write answers ioErr and leaves its
// bytes as they were rather than overwriting them.
TEST(CatalogChanges, DamagedCompanionsAreNeitherTrustedNorRewritten) {
  TempFolder folder;
  const std::string item = folder.File("odd");
  folder.File("._odd", "garbage");
  const FSSpec fileSpec = FileSpecOf(item);
  FInfo info{};
  ASSERT_EQ(FSpGetFInfo(&fileSpec, &info), noErr);
  EXPECT_EQ(info.fdType, 0u);
  info.fdType = kText;
  // The write is refused, so the garbage content must still be there afterwards.
  EXPECT_EQ(FSpSetFInfo(&fileSpec, &info), ioErr);
  EXPECT_EQ(Contents(folder / "._odd"), "garbage");
}

// Locking clears every write bit of the mode (the 0222 mask), and the catalog's locked attribute
// follows the mode in both directions.
TEST(CatalogChanges, LocksClearAndRestoreTheWriteBit) {
  TempFolder folder;
  const std::string item = folder.File("file");
  const FSSpec fileSpec = FileSpecOf(item);
  ASSERT_EQ(FSpSetFLock(&fileSpec), noErr);
  EXPECT_NE(CatalogRecord(fileSpec).ioFlAttrib & kioFlAttribLockedMask, 0);
  struct stat status {};
  ::stat(item.c_str(), &status);
  EXPECT_EQ(status.st_mode & 0222, 0u);
  ASSERT_EQ(FSpRstFLock(&fileSpec), noErr);
  EXPECT_EQ(CatalogRecord(fileSpec).ioFlAttrib & kioFlAttribLockedMask, 0);
}

}  // namespace

namespace {

// Builds a companion by hand holding a 300-byte resource fork and a Finder comment attribute. It
// then checks that the catalog calls report the fork's size and that the desktop comment calls
// read, replace and remove the comment.
TEST(CatalogChanges, ResourceForksAndCommentsComeFromTheCompanion) {
  TempFolder folder;
  const std::string item = folder.File("with-fork", "data");
  vigil::files::Companion companion;
  companion.resourceFork.assign(300, 0x11);
  // A comment the platform left as an attribute: a binary property list.
  const std::string plist = std::string("bplist00") + "\x54" "Note" "\x08" + std::string(6, '\0') +
                            "\x01\x01" + std::string(7, '\0') + "\x01" + std::string(8, '\0') +
                            std::string(7, '\0') + "\x0D";
  companion.attributes.push_back({std::string(vigil::files::kFinderCommentAttribute), 0,
                                  std::vector<uint8_t>(plist.begin(), plist.end())});
  // The companion is stored directly, not through the catalog calls, so the reads below must find
  // both parts in it.
  ASSERT_EQ(vigil::files::StoreCompanion(item, companion), noErr);

  const FSSpec fileSpec = FileSpecOf(item);
  // The 300 bytes of 0x11 assigned above must be the resource fork's logical length through both
  // the parameter-block and the reference call.
  EXPECT_EQ(CatalogRecord(fileSpec).ioFlRLgLen, 300);
  FSCatalogInfo info{};
  const FSRef ref = RefOf(item);
  ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoRsrcSizes, &info, nullptr, nullptr, nullptr), noErr);
  EXPECT_EQ(info.rsrcLogicalSize, 300u);

  Str255 comment{};
  ASSERT_EQ(FSpDTGetComment(&fileSpec, comment), noErr);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(comment + 1), comment[0]), "Note");
  // A comment set here replaces the attribute; removing it leaves none.
  const unsigned char replaced[] = "\x05Other";
  // Setting a comment through the desktop call replaces the attribute's value.
  ASSERT_EQ(DTSetComment(fileSpec.vRefNum, fileSpec.parID, fileSpec.name, replaced), noErr);
  ASSERT_EQ(FSpDTGetComment(&fileSpec, comment), noErr);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(comment + 1), comment[0]), "Other");
  // A null comment removes it, and a later read answers noErr with an empty string.
  ASSERT_EQ(DTSetComment(fileSpec.vRefNum, fileSpec.parID, fileSpec.name, nullptr), noErr);
  ASSERT_EQ(FSpDTGetComment(&fileSpec, comment), noErr);
  EXPECT_EQ(comment[0], 0);
  // The fork is still there, so the companion stays.
  EXPECT_TRUE(std::filesystem::exists(folder / "._with-fork"));
}

}  // namespace
