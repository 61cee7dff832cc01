/*
 * Exercises the folder catalog calls on real folders created for each test: a path becomes a
 * reference through NSStringPathToFSRef (or FSPathMakeRef when the bytes are not UTF-8), the
 * reference becomes a triple through FSRefMakeFSSpec, and counts, dates and records are read
 * through that triple. The fixture's helpers wrap this chain and give each test a fresh
 * TempFolder. The tests cover what a folder's count includes, symbolic links and bad paths, dates
 * against a time set with utimes, failed lookups leaving outputs unchanged, volume roots on a
 * scratch tmpfs mount, and a list of real-world names.
 */
#include "lib/files/folder_catalog.h"

#include "platform/core/result_codes.h"
#include "platform/files/aliases.h"
#include "platform/files/catalog.h"
#include "tests/support/real_world_names.hpp"
#include "tests/support/scoped_tmpfs.hpp"
#include "tests/support/temp_folder.hpp"

#include <sys/stat.h>
#include <sys/time.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vigil::testing::TempFolder;

class FolderCatalogTest : public ::testing::Test {
 protected:
  // The triple of the folder at a path, through the same two calls the watch makes.
  OSStatus FileSpecOf(const std::string &path, FSSpec *fileSpec, FSRef *ref = nullptr) {
    // Returns null when the path's bytes are not valid UTF-8, which sends the lookup down the byte
    // path below.
    CFStringRef string = CFStringCreateWithCString(nullptr, path.c_str(), kCFStringEncodingUTF8);
    FSRef local{};
    // A caller that does not need the reference passes none, and a local one takes the result.
    FSRef *out = ref != nullptr ? ref : &local;
    OSStatus result = noErr;
    if (string != nullptr) {
      result = NSStringPathToFSRef(string, out);
      CFRelease(string);
    } else {  // not UTF-8, so no string: the watch names the item by its bytes
      result = FSPathMakeRef(reinterpret_cast<const UInt8 *>(path.c_str()), out, nullptr);
    }
    if (result == noErr) {
      // The triple is taken only after a successful lookup; on failure fileSpec keeps what it held
      // before.
      EXPECT_EQ(FSRefMakeFSSpec(out, fileSpec), noErr);
    }
    return result;
  }

  UInt32 Count(const std::string &path) {
    FSSpec fileSpec{};
    EXPECT_EQ(FileSpecOf(path, &fileSpec), noErr);
    // The start value is not 0, so an expected count of 0 can only come from the call writing it.
    UInt32 count = 12345;
    EXPECT_EQ(FSpCountItems(&fileSpec, &count), noErr);
    return count;
  }

  TempFolder temp;
};

TEST_F(FolderCatalogTest, CountsEntriesDirectlyInTheFolder) {
  EXPECT_EQ(Count(temp.path()), 0u) << "empty folder";
  temp.File("visible.txt");
  temp.File(".hidden");
  EXPECT_EQ(Count(temp.path()), 2u) << "hidden items count";
  // Creating sub/inner1 makes the folder sub, so the count goes from 2 to 3, not to 5.
  temp.File("sub/inner1");
  temp.File("sub/inner2");
  EXPECT_EQ(Count(temp.path()), 3u) << "a subfolder is one item, its contents are not counted";
  // Companion files for items that exist leave the count at 3.
  temp.File("._visible.txt");
  temp.File("._sub");
  EXPECT_EQ(Count(temp.path()), 3u) << "companion files belong to their items";
  // A name starting with two dots is an ordinary item and raises the count to 4.
  temp.File("..dots");
  EXPECT_EQ(Count(temp.path()), 4u) << "only \"._\" marks a companion";
}

TEST_F(FolderCatalogTest, PathToReferenceResolvesLinksAndRefusesNothing) {
  const std::string folder = temp.Folder("real");
  // A symbolic link to the folder, which NSStringPathToFSRef should resolve to the folder itself.
  std::filesystem::create_directory_symlink(folder, temp / "link");
  FSRef viaLink{}, direct{};
  FSSpec fileSpec{};
  ASSERT_EQ(FileSpecOf(temp / "link", &fileSpec, &viaLink), noErr);
  ASSERT_EQ(FileSpecOf(folder, &fileSpec, &direct), noErr);
  // The two references must match byte for byte, not only name the same item.
  EXPECT_EQ(std::memcmp(&viaLink, &direct, sizeof direct), 0) << "the link stands for its folder";
  // The triple's name is a Pascal string, a length byte and then that many characters; fileSpec
  // holds the triple from the direct lookup.
  EXPECT_EQ(std::string(reinterpret_cast<char *>(fileSpec.name + 1), fileSpec.name[0]), "real");

  FSRef ref{};
  // An empty path names nothing and fails with paramErr rather than naming the current folder.
  EXPECT_EQ(FileSpecOf("", &fileSpec), paramErr) << "empty path";
  EXPECT_EQ(FileSpecOf(temp / "missing", &fileSpec), paramErr);
  EXPECT_EQ(NSStringPathToFSRef(nullptr, &ref), paramErr);
  CFStringRef string = CFStringCreateWithCString(nullptr, "/", kCFStringEncodingUTF8);
  EXPECT_EQ(NSStringPathToFSRef(string, nullptr), paramErr);
  CFRelease(string);

  // A link whose target is gone still names an item: the link itself.
  std::filesystem::create_symlink(temp / "gone", temp / "dangling");
  // The unresolvable link is kept, so the triple names the link.
  EXPECT_EQ(FileSpecOf(temp / "dangling", &fileSpec), noErr);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(fileSpec.name + 1), fileSpec.name[0]), "dangling");
}

TEST_F(FolderCatalogTest, DatesComeFromTheFolderAndOutputsAreOptional) {
  const std::string folder = temp.Folder("dated");
  // 2001-09-09 01:46:40 UTC
  const timeval times[2] = {{1'000'000'000, 0}, {1'000'000'000, 250'000}};
  // times[0] sets the access time and times[1] the modification time, 250,000 microseconds past
  // the second.
  ASSERT_EQ(utimes(folder.c_str(), times), 0);
  FSSpec fileSpec{};
  ASSERT_EQ(FileSpecOf(folder, &fileSpec), noErr);

  UInt32 created = 0, modified = 0;
  ASSERT_EQ(FSpGetDateSeconds(&fileSpec, &created, &modified), noErr);
  struct tm local {};
  const time_t when = 1'000'000'000;
  localtime_r(&when, &local);
  // The dates count seconds from 1904 in local time: 2,082,844,800 seconds cover 1904 to 1970, and
  // tm_gmtoff adds the local offset.
  EXPECT_EQ(modified, 1'000'000'000u + 2'082'844'800u + local.tm_gmtoff);
  // utimes does not set a creation time, so only a nonzero value is checked.
  EXPECT_NE(created, 0u);
  // Both outputs may be null and the lookup still succeeds.
  EXPECT_EQ(FSpGetDateSeconds(&fileSpec, nullptr, nullptr), noErr);

  DateTimeRecord modifiedDate{};
  ASSERT_EQ(FSpGetDate(&fileSpec, nullptr, &modifiedDate), noErr);
  EXPECT_EQ(modifiedDate.year, local.tm_year + 1900);
  EXPECT_EQ(modifiedDate.minute, local.tm_min);

  SInt64 nanoseconds = 0;
  ASSERT_EQ(FSpGetModificationNanoseconds(&fileSpec, &nanoseconds), noErr);
  // Nanoseconds since 1970: 1,000,000,000 seconds times 10^9 plus 250,000 microseconds times 1000.
  EXPECT_EQ(nanoseconds, 1'000'000'000'250'000'000LL);
}

TEST_F(FolderCatalogTest, FailedQueriesWriteNothing) {
  const std::string folder = temp.Folder("doomed");
  FSSpec fileSpec{};
  ASSERT_EQ(FileSpecOf(folder, &fileSpec), noErr);
  // The triple was taken before the removal, so the calls below look up an item that no longer
  // exists.
  std::filesystem::remove(folder);
  UInt32 count = 7, created = 8, modified = 9;
  SInt64 nanoseconds = 10;
  EXPECT_EQ(FSpCountItems(&fileSpec, &count), fnfErr);
  EXPECT_EQ(FSpGetDateSeconds(&fileSpec, &created, &modified), fnfErr);
  EXPECT_EQ(FSpGetModificationNanoseconds(&fileSpec, &nanoseconds), fnfErr);
  // The start values 7, 8, 9 and 10 survive each failed call unchanged.
  EXPECT_EQ(count, 7u);
  EXPECT_EQ(created, 8u);
  EXPECT_EQ(modified, 9u);
  EXPECT_EQ(nanoseconds, 10);
  // A null triple is refused with paramErr.
  EXPECT_EQ(FSpCountItems(nullptr, &count), paramErr);
}

TEST_F(FolderCatalogTest, CatalogRecordOfAFolderByTriple) {
  temp.File("box/one");
  FSSpec fileSpec{};
  ASSERT_EQ(FileSpecOf(temp / "box", &fileSpec), noErr);
  CInfoPBRec block{};
  ASSERT_EQ(FSpGetCatInfo(&fileSpec, &block), noErr);
  // The one file in box gives the record a folder flag, one item and the triple's parent ID.
  EXPECT_TRUE(block.dirInfo.ioFlAttrib & ioDirMask);
  EXPECT_EQ(block.dirInfo.ioDrNmFls, 1);
  // Unary plus passes a copy of the field's value to the comparison rather than a reference to the
  // field.
  EXPECT_EQ(block.dirInfo.ioDrParID, +fileSpec.parID);

  CInfoPBRec byName{};
  // A lookup by volume, parent and name must find the same folder ID as the lookup by triple.
  ASSERT_EQ(FSGetCatInfo(fileSpec.vRefNum, fileSpec.parID, fileSpec.name, &byName), noErr);
  EXPECT_EQ(byName.dirInfo.ioDrDirID, block.dirInfo.ioDrDirID);
}

// The root of a volume is named by parent ID 1 and the volume's name; it is
// found through that triple, counted and dated, and is folder ID 2.
TEST_F(FolderCatalogTest, VolumeRootsAreFoundCountedAndDated) {
  // A name outside Mac OS Roman: the triple holds its shortened form.
  const std::string mountPoint = temp.Folder("M\xC3\xA4rz \xE2\x9C\x93 volume");
  // When the mount cannot be made, only the root "/" is checked and the checks after the loop are
  // skipped.
  vigil::testing::ScopedTmpfs volume(mountPoint);
  std::vector<std::string> roots = {"/"};
  if (volume.mounted()) roots.push_back(mountPoint);
  // The file is made after mounting, so it lands on the mounted volume and its root counts at
  // least one item.
  temp.File("M\xC3\xA4rz \xE2\x9C\x93 volume/one");
  for (const std::string &root : roots) {
    FSSpec fileSpec{};
    ASSERT_EQ(FileSpecOf(root, &fileSpec), noErr) << root;
    EXPECT_EQ(+fileSpec.parID, fsRtParID) << root;
    UInt32 count = 0;
    EXPECT_EQ(FSpCountItems(&fileSpec, &count), noErr) << root;
    EXPECT_GE(count, 1u) << root;
    UInt32 modified = 0;
    EXPECT_EQ(FSpGetDateSeconds(&fileSpec, nullptr, &modified), noErr) << root;
    EXPECT_NE(modified, 0u) << root;
    CInfoPBRec block{};
    EXPECT_EQ(FSpGetCatInfo(&fileSpec, &block), noErr) << root;
    EXPECT_EQ(block.dirInfo.ioDrDirID, fsRtDirID) << root;
    EXPECT_EQ(block.dirInfo.ioDrParID, fsRtParID) << root;
  }
  if (!volume.mounted()) return;
  FSSpec mounted{};
  ASSERT_EQ(FileSpecOf(mountPoint, &mounted), noErr);
  FSSpec other = mounted;
  // Toggling bit 0x20 of the first name byte gives a different name under parent ID 1, which
  // matches no mounted volume.
  other.name[1] ^= 0x20;  // another name under parent ID 1 is no volume
  UInt32 count = 0;
  EXPECT_EQ(FSpCountItems(&other, &count), nsvErr);
  // Once unmounted, the same triple names no volume's root and the lookup fails with nsvErr.
  volume.unmount();  // the folder underneath is not the volume's root
  EXPECT_EQ(FSpCountItems(&mounted, &count), nsvErr);
}

// Real-world folder names: every one must survive path -> reference -> triple ->
// reference, be found again through its triple as the watch finds it, and be
// counted and dated.
TEST_F(FolderCatalogTest, EveryRealWorldFolderNameCanBeWatched) {
  // Each name gets its own folder holding one file, so its count must come out as exactly 1.
  for (const std::string &name : vigil::testing::RealWorldNames()) {
    const std::string folder = temp.Folder(name);
    temp.File(name + "/inside");
    FSSpec fileSpec{};
    FSRef ref{};
    ASSERT_EQ(FileSpecOf(folder, &fileSpec, &ref), noErr) << name;
    // The triple's name is at most 63 bytes, so long names must be shortened to fit.
    EXPECT_LE(fileSpec.name[0], 63) << name;
    FSRef again{};
    // Triple to reference must give back the reference the path lookup made, byte for byte.
    ASSERT_EQ(FSpMakeFSRef(&fileSpec, &again), noErr) << name;
    EXPECT_EQ(std::memcmp(&ref, &again, sizeof ref), 0) << name;
    FSSpec spec2{};
    // Reference to triple again must reproduce the first triple, byte for byte.
    ASSERT_EQ(FSRefMakeFSSpec(&again, &spec2), noErr) << name;
    EXPECT_EQ(std::memcmp(&fileSpec, &spec2, sizeof fileSpec), 0) << name;

    Boolean isFolder = false;
    Boolean wasAliased = false;
    // Resolving the triple, as the watch does, must report a folder, with mount flags 0.
    EXPECT_EQ(ResolveAliasFileWithMountFlags(&spec2, true, &isFolder, &wasAliased, 0), noErr) << name;
    EXPECT_TRUE(isFolder) << name;
    UInt32 count = 0;
    EXPECT_EQ(FSpCountItems(&spec2, &count), noErr) << name;
    EXPECT_EQ(count, 1u) << name;
    UInt32 modified = 0;
    EXPECT_EQ(FSpGetDateSeconds(&spec2, nullptr, &modified), noErr) << name;
    EXPECT_NE(modified, 0u) << name;
  }
}

}  // namespace
