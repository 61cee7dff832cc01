/*
 * Google Test cases that drive the locator through the public file calls. They cover the root's
 * volume and folder IDs, reference and triple round trips, and name conversion and shortening.
 * They also check stale references after a move, partial paths, catalog indexing, symbolic links
 * read as alias files, and URL conversion. Each case builds its items in a fresh temporary folder
 * and converts paths with the shared test helpers.
 */
#include "platform/core/result_codes.h"
#include "platform/files/aliases.h"
#include "platform/files/catalog.h"
#include "platform/files/item_locator.hpp"
#include "platform/files/url_references.h"
#include "tests/support/file_references.hpp"
#include "tests/support/temp_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace {

using vigil::testing::TempFolder;

using vigil::testing::PathOf;
using vigil::testing::RefOf;
using vigil::testing::FileSpecOf;

// Reads a Pascal name: the length byte, then that many bytes.
std::string NameOf(const FSSpec &fileSpec) {
  return std::string(reinterpret_cast<const char *>(fileSpec.name + 1), fileSpec.name[0]);
}

TEST(ItemLocator, RootVolumeIsMinusOneWithRootFolderIDs) {
  const FSSpec root = FileSpecOf("/");
  EXPECT_EQ(root.vRefNum, -1);
  // Unary + turns the constant and field into plain integer values for the comparison.
  EXPECT_EQ(+root.parID, fsRtParID);
  FSSpec back{};
  // An item named in the root folder has the root folder's ID, fsRtDirID, as its parent.
  ASSERT_EQ(FSMakeFSSpec(-1, fsRtDirID, reinterpret_cast<const unsigned char *>("\x03" "etc"), &back),
            noErr);
  EXPECT_EQ(+back.parID, fsRtDirID);
}

TEST(ItemLocator, ReferencesAndTriplesRoundTrip) {
  TempFolder temp;
  const std::string file = temp.File("sub/report.txt", "x");
  const FSRef ref = RefOf(file);
  EXPECT_EQ(PathOf(ref), file);

  const FSSpec fileSpec = FileSpecOf(file);
  EXPECT_EQ(NameOf(fileSpec), "report.txt");
  EXPECT_GE(+fileSpec.parID, 16);
  FSRef again{};
  ASSERT_EQ(FSpMakeFSRef(&fileSpec, &again), noErr);
  // Both references come from the same table slot over zeroed bytes, so they are byte-identical.
  EXPECT_EQ(std::memcmp(&ref, &again, sizeof ref), 0) << "equal items, equal bytes";
  EXPECT_EQ(FSCompareFSRefs(&ref, &again), noErr);
  const FSRef folderRef = RefOf(temp.path());
  // A folder and a file inside it are different items, so the comparison gives diffRefErr.
  EXPECT_EQ(FSCompareFSRefs(&ref, &folderRef), diffRefErr);

  // The folder's triple leads back to the same directory ID.
  const FSSpec folder = FileSpecOf(temp / "sub");
  CInfoPBRec block{};
  Str63 name;
  std::memcpy(name, folder.name, sizeof name);
  block.dirInfo.ioNamePtr = name;
  block.dirInfo.ioVRefNum = folder.vRefNum;
  block.dirInfo.ioDrDirID = folder.parID;
  // Given the folder's name and its parent's ID, the call puts the folder's own ID into ioDrDirID,
  // which must equal the file's parID.
  ASSERT_EQ(PBGetCatInfoSync(&block), noErr);
  EXPECT_EQ(block.dirInfo.ioDrDirID, +fileSpec.parID);
}

TEST(ItemLocator, NamesExchangeColonAndSlashAndShortenWhatDoesNotFit) {
  TempFolder temp;
  struct Case {
    std::string posix;
    std::string expected;  // empty: a shortened form is expected
  } const cases[] = {
      {"a:b", "a/b"},
      {"caf\xC3\xA9", "caf\x8E"},            // é is 0x8E in the platform's character set
      {"snow\xE2\x98\x83.txt", ""},          // ☃ has no form there
      {std::string(70, 'n') + ".dat", ""},  // longer than 63 bytes
      {"bad\xFFutf8", ""},
  };
  // Each name is created, turned into a triple and back into a reference, and must lead to the
  // same file. A shortened name must carry a '#' tag and fit 63 bytes.
  for (const Case &c : cases) {
    const std::string file = temp.File(c.posix, "data");
    const FSSpec fileSpec = FileSpecOf(file);
    if (!c.expected.empty()) {
      EXPECT_EQ(NameOf(fileSpec), c.expected);
    } else {
      EXPECT_NE(NameOf(fileSpec).find('#'), std::string::npos) << NameOf(fileSpec);
      EXPECT_LE(fileSpec.name[0], 63);
    }
    FSRef ref{};
    ASSERT_EQ(FSpMakeFSRef(&fileSpec, &ref), noErr) << c.posix;
    EXPECT_EQ(PathOf(ref), file);
  }
  // The extension survives shortening.
  const FSSpec longName = FileSpecOf(temp / (std::string(70, 'n') + ".dat"));
  EXPECT_TRUE(NameOf(longName).ends_with(".dat"));
}

TEST(ItemLocator, MovedOrReplacedItemsAreNotFound) {
  TempFolder temp;
  const std::string folder = temp.Folder("watched");
  const std::string file = temp.File("watched/f");
  const FSSpec fileSpec = FileSpecOf(file);
  const FSRef folderRef = RefOf(folder);

  // Renaming the folder leaves its table slot pointing at the old path.
  std::filesystem::rename(folder, temp / "renamed");
  FSRef ref{};
  EXPECT_EQ(FSpMakeFSRef(&fileSpec, &ref), dirNFErr) << "its folder's ID no longer leads anywhere";
  UInt8 buffer[256];
  // The lstat of the folder reference's old path fails, so FSRefMakePath reports fnfErr.
  EXPECT_EQ(FSRefMakePath(&folderRef, buffer, sizeof buffer), fnfErr);

  std::filesystem::create_directory(folder);  // same name, another folder
  // The recreated folder has a new inode, so the key check in PathFromRef still fails.
  EXPECT_EQ(FSRefMakePath(&folderRef, buffer, sizeof buffer), fnfErr);
}

TEST(ItemLocator, MakeFSSpecTakesPartialPaths) {
  TempFolder temp;
  temp.File("a/b/c.txt");
  const FSSpec a = FileSpecOf(temp / "a");
  CInfoPBRec block{};
  block.dirInfo.ioNamePtr = const_cast<StringPtr>(a.name);
  block.dirInfo.ioVRefNum = a.vRefNum;
  block.dirInfo.ioDrDirID = a.parID;
  // Looks a up by name in its parent, which leaves a's own directory ID in ioDrDirID.
  ASSERT_EQ(PBGetCatInfoSync(&block), noErr);
  const SInt32 aID = block.dirInfo.ioDrDirID;

  struct Case {
    std::string name;
    OSErr result;
    const char *expectedName;
  } const cases[] = {
      {":b:c.txt", noErr, "c.txt"},
      {":b", noErr, "b"},
      {":b:missing", fnfErr, "missing"},
      {":nope:c.txt", dirNFErr, nullptr},
      {":b::b", noErr, "b"},
      {"", noErr, "a"},
  };
  // Names starting with ':' are relative to a, and '::' steps up one level, so ':b::b' comes back
  // to b. An empty name names a itself. A missing last item gives fnfErr with its name filled; a
  // missing folder on the way gives dirNFErr.
  for (const Case &c : cases) {
    Str255 name;
    name[0] = static_cast<unsigned char>(c.name.size());
    std::memcpy(name + 1, c.name.data(), c.name.size());
    FSSpec fileSpec{};
    EXPECT_EQ(FSMakeFSSpec(a.vRefNum, aID, name, &fileSpec), c.result) << c.name;
    if (c.expectedName != nullptr) {
      EXPECT_EQ(NameOf(fileSpec), c.expectedName) << c.name;
    }
  }
}

TEST(ItemLocator, CatalogIndexWalksTheFolderInNameOrder) {
  TempFolder temp;
  temp.File("b");
  temp.File("a");
  temp.File("._a");  // a companion: not an entry
  temp.Folder("c");
  const FSSpec folder = FileSpecOf(temp.path());
  FSRef ref = RefOf(temp.path());
  FSCatalogInfo info{};
  ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNodeID | kFSCatInfoValence, &info, nullptr, nullptr,
                             nullptr),
            noErr);
  // Three entries, because the '._a' companion is not counted.
  EXPECT_EQ(info.valence, 3u);
  std::string seen;
  // Indices start at 1, and the walk ends at the first index that fails, past the last entry.
  for (SInt16 index = 1;; ++index) {
    CInfoPBRec block{};
    Str255 name{};
    block.dirInfo.ioNamePtr = name;
    block.dirInfo.ioVRefNum = folder.vRefNum;
    block.dirInfo.ioDrDirID = static_cast<SInt32>(info.nodeID);
    block.dirInfo.ioFDirIndex = index;
    if (PBGetCatInfoSync(&block) != noErr) break;
    seen += std::string(reinterpret_cast<char *>(name + 1), name[0]);
    // ioDirMask marks folders, so 'c' gets a slash. The order is by name, not by creation.
    seen += (block.dirInfo.ioFlAttrib & ioDirMask) ? "/ " : " ";
  }
  EXPECT_EQ(seen, "a b c/ ");
}

TEST(AliasResolution, SymbolicLinksResolveLikeAliasFiles) {
  TempFolder temp;
  const std::string target = temp.Folder("target");
  std::filesystem::create_directory_symlink(target, temp / "link1");
  std::filesystem::create_symlink("link1", temp / "link2");  // relative, and a chain
  std::filesystem::create_symlink(temp / "nowhere", temp / "dangling");
  std::filesystem::create_symlink(temp / "loopB", temp / "loopA");
  std::filesystem::create_symlink(temp / "loopA", temp / "loopB");

  FSSpec fileSpec = FileSpecOf(temp / "link2");
  Boolean isFolder = false, wasAliased = false;
  // With chains resolved, link2 is followed through link1 to target, a folder.
  ASSERT_EQ(ResolveAliasFileWithMountFlags(&fileSpec, true, &isFolder, &wasAliased, 0), noErr);
  EXPECT_TRUE(isFolder);
  EXPECT_TRUE(wasAliased);
  EXPECT_EQ(NameOf(fileSpec), "target");

  fileSpec = FileSpecOf(temp / "link2");
  ASSERT_EQ(ResolveAliasFile(&fileSpec, false, &isFolder, &wasAliased), noErr);
  EXPECT_EQ(NameOf(fileSpec), "link1") << "one step only";

  // The reference form resolves the same chain to target's path.
  FSRef ref = RefOf(temp / "link2");
  ASSERT_EQ(FSResolveAliasFile(&ref, true, &isFolder, &wasAliased), noErr);
  EXPECT_EQ(PathOf(ref), target);

  ref = RefOf(target);
  ASSERT_EQ(FSResolveAliasFile(&ref, true, &isFolder, &wasAliased), noErr);
  // A target that is not a link is left as it is and reported as not aliased.
  EXPECT_FALSE(wasAliased);
  EXPECT_EQ(PathOf(ref), target);

  for (const char *broken : {"dangling", "loopA"}) {
    fileSpec = FileSpecOf(temp / broken);
    const FSSpec before = fileSpec;
    // A dangling link and a loop both fail with fnfErr.
    EXPECT_EQ(ResolveAliasFile(&fileSpec, true, &isFolder, &wasAliased), fnfErr) << broken;
    EXPECT_EQ(std::memcmp(&fileSpec, &before, sizeof fileSpec), 0) << "left as it was";
  }
}

TEST(UrlReferences, ExistingItemsOnly) {
  TempFolder temp;
  CFStringRef existing = CFStringCreateWithCString(nullptr, temp.path().c_str(), kCFStringEncodingUTF8);
  CFStringRef missing =
      CFStringCreateWithCString(nullptr, (temp / "missing").c_str(), kCFStringEncodingUTF8);
  CFURLRef url = CFURLCreateWithFileSystemPath(nullptr, existing, kCFURLPOSIXPathStyle, true);
  CFURLRef missingURL = CFURLCreateWithFileSystemPath(nullptr, missing, kCFURLPOSIXPathStyle, false);
  FSRef ref{};
  // Only the existing folder yields a reference; the missing path does not.
  EXPECT_TRUE(CFURLGetFSRef(url, &ref));
  EXPECT_FALSE(CFURLGetFSRef(missingURL, &ref));
  CFURLRef back = CFURLCreateFromFSRef(nullptr, &ref);
  ASSERT_NE(back, nullptr);
  // The reference names a folder, so the URL made from it is a directory URL.
  EXPECT_TRUE(CFURLHasDirectoryPath(back));
  for (CFTypeRef object : {CFTypeRef(existing), CFTypeRef(missing), CFTypeRef(url),
                           CFTypeRef(missingURL), CFTypeRef(back)}) {
    // Each object from a Create call above is released once.
    CFRelease(object);
  }
}

}  // namespace
