/*
 * Tests of full paths, their listings, file server mount records, last-component extraction and
 * POSIX path copies. FullPathOf and ListingOf turn the unterminated bytes of a result block into a
 * string and free the block. DiskVolumeTest mounts a tmpfs on a folder named "Disk", so full paths
 * read "Disk:…". ServerRecord writes a mount record's bytes by hand for the listing and extraction
 * tests.
 */
#include "lib/files/full_paths.h"

#include "lib/files/formatted_paths.hpp"
#include "platform/core/result_codes.h"
#include "platform/memory/handles.h"
#include "tests/support/file_references.hpp"
#include "tests/support/pascal_strings.hpp"
#include "tests/support/real_world_names.hpp"
#include "tests/support/scoped_tmpfs.hpp"
#include "tests/support/temp_folder.hpp"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vigil::test::PString;
using vigil::testing::FileSpecOf;
using vigil::testing::RefOf;

// Takes its length from the block's size because the path has no terminator.
std::string FullPathOf(const FSSpec &fileSpec) {
  Handle path = nullptr;
  EXPECT_EQ(FSpBuildFullPath(&fileSpec, &path), noErr);
  // A failed build can leave no block; the marker then makes the caller's comparison fail instead
  // of reading through null.
  if (path == nullptr) return "<error>";
  std::string text(*path, static_cast<size_t>(GetHandleSize(path)));
  DisposeHandle(path);
  return text;
}

// Builds the listing the same way, with no reserved argument.
std::string ListingOf(const FSSpec &fileSpec) {
  Handle listing = nullptr;
  EXPECT_EQ(FSpBuildFormattedPath(&fileSpec, nullptr, &listing), noErr);
  if (listing == nullptr) return "<error>";
  std::string text(*listing, static_cast<size_t>(GetHandleSize(listing)));
  DisposeHandle(listing);
  return text;
}

bool SameTriple(const FSSpec &a, const FSSpec &b) {
  // The name[0] + 1 bytes cover the length byte and the name, so names of different lengths
  // already differ at byte 0.
  return a.vRefNum == b.vRefNum && a.parID == b.parID &&
         std::memcmp(a.name, b.name, a.name[0] + 1u) == 0;
}

// A volume named "Disk" (a tmpfs mounted on a folder of that name) holding
// Docs/Notes, so that paths read exactly as on the platform.
class DiskVolumeTest : public ::testing::Test {
 protected:
  // Creates the folder, mounts on it, and only then writes Docs/Notes, so the file lands on the
  // volume named Disk and not in the folder under it.
  void SetUp() override {
    disk_ = folder_.Folder("Disk");
    volume_.emplace(disk_);
    // Skipping from SetUp ends the test before its body runs.
    if (!volume_->mounted()) GTEST_SKIP() << "mounting a tmpfs needs the superuser";
    folder_.File("Disk/Docs/Notes", "n");
  }
  void TearDown() override { volume_.reset(); }

  vigil::testing::TempFolder folder_;
  std::string disk_;
  // Held in an optional so the mount can be made after disk_ is known and ended in TearDown.
  std::optional<vigil::testing::ScopedTmpfs> volume_;
};

// Covers the three forms: an item, a folder's own path ending in ':', and the volume alone
// ("Disk:").
TEST_F(DiskVolumeTest, FullPathsNameTheVolumeEachFolderAndTheItem) {
  EXPECT_EQ(FullPathOf(FileSpecOf(disk_ + "/Docs/Notes")), "Disk:Docs:Notes");
  EXPECT_EQ(FullPathOf(FileSpecOf(disk_ + "/Docs")), "Disk:Docs:");
  EXPECT_EQ(FullPathOf(FileSpecOf(disk_)), "Disk:");

  FSSpec missing = FileSpecOf(disk_ + "/Docs/Notes");
  // Writes a Pascal "New": the length byte 3, then 3 letters, 4 bytes in all. No such item exists,
  // yet the path is still built from its folder.
  std::memcpy(missing.name, "\x03New", 4);
  EXPECT_EQ(FullPathOf(missing), "Disk:Docs:New");

  char buffer[16];
  UInt32 length = 0;
  // With maxLength 5 only "Disk:" fits, and length comes back as 5; the buffer is not terminated,
  // so the string is built from that length.
  ASSERT_EQ(FSpBuildFullPathText(&missing, 5, buffer, &length), noErr);
  EXPECT_EQ(std::string(buffer, length), "Disk:");
  PString string;
  ASSERT_EQ(FSpBuildFullPathString(&missing, string.get()), noErr);
  EXPECT_EQ(string.str(), "Disk:Docs:New");
  // A null outPath still succeeds.
  ASSERT_EQ(FSpBuildFullPath(&missing, nullptr), noErr);

  // Back from the path: the item, a folder's own path, one yet to be made.
  for (const std::string &path : {std::string("Disk:Docs:Notes"), std::string("Disk:Docs:")}) {
    FSSpec found{};
    ASSERT_EQ(MakeFSSpecFromFullPath(static_cast<UInt32>(path.size()), path.data(), &found), noErr);
    EXPECT_EQ(FullPathOf(found), path);
  }
  FSSpec made{};
  // 13 is the length of "Disk:Docs:New": only the item is missing, so fnfErr comes back with the
  // triple already made.
  EXPECT_EQ(MakeFSSpecFromFullPath(13, "Disk:Docs:New", &made), fnfErr);
  EXPECT_TRUE(SameTriple(made, missing));
  // Here a folder (15 bytes, "Gone") is missing, which gives dirNFErr instead.
  EXPECT_EQ(MakeFSSpecFromFullPath(15, "Disk:Gone:Notes", &made), dirNFErr);
  ASSERT_EQ(ANSIFilenameToFSSpec("Disk:Docs:Notes", &made), noErr);
  EXPECT_TRUE(SameTriple(made, FileSpecOf(disk_ + "/Docs/Notes")));
}

// Tags start at byte 42 of their line.
TEST_F(DiskVolumeTest, ALocalVolumesListingHasAVolumeLineAndOneLinePerComponent) {
  // "* Disk" is 6 bytes and 36 blanks bring the tag to byte 42. Each level adds 4 blanks and every
  // line ends in a carriage return.
  const std::string expected = std::string("* Disk") + std::string(36, ' ') + "(volume)\r" +
                               "    * Docs\r" + "        * Notes\r";
  EXPECT_EQ(ListingOf(FileSpecOf(disk_ + "/Docs/Notes")), expected);
  PString listing;
  const FSSpec docs = FileSpecOf(disk_ + "/Docs");
  ASSERT_EQ(FSpBuildFormattedPathString(&docs, nullptr, listing.get()), noErr);
  // Built for Docs, so the listing stops after two lines.
  EXPECT_EQ(listing.str(), std::string("* Disk") + std::string(36, ' ') + "(volume)\r    * Docs\r");
  // A null item is refused with paramErr.
  EXPECT_EQ(FSpBuildFormattedPath(nullptr, nullptr, nullptr), paramErr);
}

// A file server's mount record laid out by hand: the header's offsets at bytes
// 12, 14 and 16 lead to Pascal strings after it.
std::vector<UInt8> ServerRecord(const std::string &zone, const std::string &server,
                                const std::string &volume, OSType media = 0x6166706D) {
  // Starts from a 24-byte zeroed header; the names go after it.
  std::vector<UInt8> record(24, 0);
  // Writes two bytes of value at offset at.
  const auto put16 = [&](size_t at, int value) { std::memcpy(&record[at], &value, 2); };
  // The record kind goes in bytes 2 to 5. The default is the kind read as a file server's; the
  // tests pass another kind to be turned away.
  std::memcpy(&record[2], &media, 4);
  // Offsets go at 12, 14 and 16 for zone, server and volume. Each points at the record's end just
  // before that name is appended. For "Lab", "Files", "Disk" the names start at 24, 28 and 34.
  size_t at = 12;
  for (const std::string *name : {&zone, &server, &volume}) {
    // An empty name gets offset 0 and no bytes.
    put16(at, name->empty() ? 0 : static_cast<int>(record.size()));
    if (!name->empty()) {
      record.push_back(static_cast<UInt8>(name->size()));
      record.insert(record.end(), name->begin(), name->end());
    }
    at += 2;
  }
  // Byte 0 holds the total length (39 in that example). A name running past it is refused.
  put16(0, static_cast<int>(record.size()));
  return record;
}

// AppendServerLines adds the zone and server lines and reports level 2, so the path's volume line
// follows at 8 blanks. "* Lab" is 5 bytes plus 37 blanks, "    * Files" 11 plus 31, "        *
// Disk" 14 plus 28: each tag starts at byte 42.
TEST(FormattedPaths, AFileServersVolumeListsZoneAndServerFirst) {
  OSErr made = noErr;
  Handle block = TempNewHandle(0, &made);
  UInt32 level = 0;
  ASSERT_EQ(vigil::files::AppendServerLines(ServerRecord("Lab", "Files", "Disk"), block, &level),
            noErr);
  EXPECT_EQ(level, 2u);
  ASSERT_EQ(vigil::files::AppendFullPathLines("Disk:Docs:Notes", level, block), noErr);
  const std::string listing(*block, static_cast<size_t>(GetHandleSize(block)));
  DisposeHandle(block);
  EXPECT_EQ(listing, "* Lab" + std::string(37, ' ') + "(zone)\r" +                     //
                         "    * Files" + std::string(31, ' ') + "(server)\r" +          //
                         "        * Disk" + std::string(28, ' ') + "(volume)\r" +       //
                         "            * Docs\r" + "                * Notes\r");

  // Without a zone the server starts at level 0; another kind of record adds nothing.
  block = TempNewHandle(0, &made);
  // With no zone the server line is level 0 and the level reported is 1.
  ASSERT_EQ(vigil::files::AppendServerLines(ServerRecord("", "Files", "Disk"), block, &level), noErr);
  EXPECT_EQ(level, 1u);
  // A record of another kind appends nothing and sets level back to 0, so the block holds only the
  // server line above.
  ASSERT_EQ(vigil::files::AppendServerLines(ServerRecord("Lab", "Files", "Disk", 0x64697363), block,
                                            &level),
            noErr);
  EXPECT_EQ(level, 0u);
  EXPECT_EQ(std::string(*block, static_cast<size_t>(GetHandleSize(block))),
            "* Files" + std::string(35, ' ') + "(server)\r");
  DisposeHandle(block);
}

TEST(FormattedPaths, SegmentsPadTagsToTheirColumnAndRefuseEmptyNames) {
  OSErr made = noErr;
  Handle block = TempNewHandle(0, &made);
  const std::string longName(50, 'x');
  // "    * " plus 50 letters is 56 bytes, already past byte 42, so the tag follows with no blanks.
  ASSERT_EQ(FSAppendFormattedPathSegment(nullptr, 1, longName.data(), 50, kFormattedPathVolumeTag, block),
            noErr);
  // A tag outside the three listed ones gives an untagged line.
  ASSERT_EQ(FSAppendFormattedPathSegment(nullptr, 0, "a", 1, 0x6E756C6C /* 'null' */, block), noErr);
  EXPECT_EQ(std::string(*block, static_cast<size_t>(GetHandleSize(block))),
            "    * " + longName + "(volume)\r* a\r");
  EXPECT_EQ(FSAppendFormattedPathSegment(nullptr, 0, nullptr, 1, 0, block), paramErr);
  EXPECT_EQ(FSAppendFormattedPathSegment(nullptr, 0, "a", 0, 0, block), paramErr);
  EXPECT_EQ(FSAppendFormattedPathSegment(nullptr, 0, "a", 1, 0, nullptr), paramErr);
  // 0x40000000 is above the limit of 4096 levels.
  EXPECT_EQ(FSAppendFormattedPathSegment(nullptr, 0x40000000, "a", 1, 0, block), paramErr);
  DisposeHandle(block);
}

TEST(FormattedPaths, ServerNamesComeOnlyFromWellFormedRecords) {
  const auto record = ServerRecord("Lab", "Files", "Disk");
  PString zone, server, volume;
  ASSERT_EQ(FSExtractServerPathInfo(record.data(), zone.get(), server.get(), volume.get()), noErr);
  EXPECT_EQ(zone.str(), "Lab");
  EXPECT_EQ(server.str(), "Files");
  EXPECT_EQ(volume.str(), "Disk");
  // Every output may be null; the record is still checked and accepted.
  EXPECT_EQ(FSExtractServerPathInfo(record.data(), nullptr, nullptr, nullptr), noErr);

  EXPECT_EQ(FSExtractServerPathInfo(nullptr, zone.get(), nullptr, nullptr), paramErr);
  // A record of another kind is refused even when it holds names.
  const auto local = ServerRecord("", "", "Disk", 0x64697363);
  EXPECT_EQ(FSExtractServerPathInfo(local.data(), zone.get(), nullptr, nullptr), paramErr);
  // A name whose length runs past the record's end.
  auto damaged = record;
  // The last 5 bytes are the volume's length byte and "Disk". A length of 200 from offset 35 runs
  // far past the record's 39 bytes.
  damaged[damaged.size() - 5] = 200;
  EXPECT_EQ(FSExtractServerPathInfo(damaged.data(), zone.get(), server.get(), volume.get()), paramErr);
}

// Each failing case leaves the name empty, overwriting "junk". A bare name is its own last
// component.
TEST(FullPaths, TheLastComponentIsExtracted) {
  const struct {
    const char *path;
    OSErr result;
    const char *name;
  } cases[] = {{"Disk:Docs:Notes", noErr, "Notes"}, {"Disk:Docs:", noErr, "Docs"},
               {"Notes", noErr, "Notes"},           {"Disk:", notAFileErr, ""},
               {"Disk:Docs::", notAFileErr, ""},    {"", notAFileErr, ""},
               {":", notAFileErr, ""}};
  for (const auto &c : cases) {
    const PString path(c.path);
    PString name("junk");
    EXPECT_EQ(ExtractFilenameFromPathname(path.get(), name.get()), c.result) << c.path;
    EXPECT_EQ(name.str(), c.name) << c.path;
  }
}

// Each name is put in its own file under sub, and its full path must lead back to an equal triple.
TEST(FullPaths, PathsOfRealWorldNamesLeadBackToTheSameTriple) {
  vigil::testing::TempFolder folder;
  for (const std::string &name : vigil::testing::RealWorldNames()) {
    if (name.size() > 250) continue;  // the companion-free limit is tested elsewhere
    const std::string path = folder.File("sub/" + name, "x");
    const FSSpec fileSpec = FileSpecOf(path);
    const std::string fullPath = FullPathOf(fileSpec);
    FSSpec back{};
    ASSERT_EQ(MakeFSSpecFromFullPath(static_cast<UInt32>(fullPath.size()), fullPath.data(), &back),
              noErr)
        << fullPath;
    EXPECT_TRUE(SameTriple(back, fileSpec)) << fullPath;
  }
}

TEST(FullPaths, PathCopiesAreExactAtAnyLength) {
  vigil::testing::TempFolder folder;
  std::string deep = folder.path();
  // Letters cycle with level % 26. Each component plus its slash is 61 bytes, so 30 levels add
  // 1830 bytes.
  for (int level = 0; level < 30; ++level) deep += "/" + std::string(60, 'a' + level % 26);
  // Strips the folder's path and its slash to get the relative path File expects. The last name
  // holds a UTF-8 é and a colon, which must come back unchanged.
  const std::string file = folder.File(deep.substr(folder.path().size() + 1) + "/caf\xC3\xA9 a:b", "x");
  ASSERT_GT(file.size(), 1024u);
  char *copy = nullptr;
  const FSRef ref = RefOf(file);
  ASSERT_EQ(FSRefMakePathCopy(&ref, &copy), noErr);
  EXPECT_EQ(std::string(copy), file);
  std::free(copy);
  // A null output is refused with paramErr.
  EXPECT_EQ(FSRefMakePathCopy(&ref, nullptr), paramErr);
  FSRef gone = RefOf(folder.File("gone", "g"));
  std::remove((folder / "gone").c_str());
  // A reference to an item removed since then gives fnfErr.
  EXPECT_EQ(FSRefMakePathCopy(&gone, &copy), fnfErr);
}

}  // namespace
