/*
 * Exercises the fork-copying routines on real files in a temporary folder: copies that create a
 * destination or keep its tail, resource-fork round trips, ranged reads and positional writes,
 * padding, and the small item tests. The failure cases put the call under a constraint (private
 * volumes, or a file-size limit) inside a child whose exit status the test checks, with
 * VIGIL_CHILD_CHECK reporting through that status. This keeps the parent test process clear of
 * those constraints. Existing items get their triple from FileSpecOf, and names that may not exist
 * yet get theirs from SpecIn.
 */
#include "lib/files/fork_copying.h"

#include "platform/core/four_char_code.h"
#include "platform/files/catalog.h"
#include "platform/files/catalog_changes.h"
#include "platform/files/item_creation.h"
#include "platform/memory/handles.h"
#include "tests/support/file_contents.hpp"
#include "tests/support/file_references.hpp"
#include "tests/support/pascal_strings.hpp"
#include "tests/support/private_mounts.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using vigil::testing::FileContents;
using vigil::testing::FileSpecOf;
using vigil::testing::RefOf;
using vigil::testing::TempFolder;

// These differ from the 'TEXT'/'MPS ' a write gives a new file, so a copy's type and creator show
// where they came from.
constexpr OSType kType = VIGIL_FOUR_CHAR_CODE('T', 'E', 'S', 'T');
constexpr OSType kCreator = VIGIL_FOUR_CHAR_CODE('V', 'g', 'l', '1');

// The triple of a name that need not exist in a folder.
FSSpec SpecIn(const std::string &folder, const std::string &name) {
  // The folder's catalog node ID becomes the parent ID of the new triple, and folderSpec supplies
  // its volume reference number.
  const FSRef ref = RefOf(folder);
  FSCatalogInfo info{};
  FSSpec folderSpec{};
  EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNodeID, &info, nullptr, &folderSpec, nullptr), noErr);
  FSSpec fileSpec{};
  const vigil::test::PString pascal(name);
  const OSErr made = FSMakeFSSpec(folderSpec.vRefNum, static_cast<SInt32>(info.nodeID), pascal.get(), &fileSpec);
  // fnfErr is accepted because the name need not exist; FSMakeFSSpec still fills the triple in
  // that case.
  EXPECT_TRUE(made == noErr || made == fnfErr);
  return fileSpec;
}

// Takes ownership: the handle is disposed here, so each block must be passed in exactly once.
std::string HandleText(Handle handle) {
  std::string text(*handle, static_cast<size_t>(GetHandleSize(handle)));
  DisposeHandle(handle);
  return text;
}

TEST(ForkCopying, DataForkCopiesCreateTheDestinationOrKeepItsTail) {
  TempFolder folder;
  const std::string source = folder.File("source", "0123456789");
  FSSpec sourceSpec = FileSpecOf(source);
  FInfo info{};
  ASSERT_EQ(FSpGetFInfo(&sourceSpec, &info), noErr);
  info.fdType = kType;
  info.fdCreator = kCreator;
  ASSERT_EQ(FSpSetFInfo(&sourceSpec, &info), noErr);

  const FSSpec missing = SpecIn(folder.path(), "copy");
  // The destination is missing, so the copy must create it with the source's type and creator,
  // checked below.
  ASSERT_EQ(FSpCopyFileDataFork(&sourceSpec, &missing), noErr);
  EXPECT_EQ(FileContents(folder / "copy"), "0123456789");
  OSType type = 0, creator = 0;
  const FSSpec copySpec = FileSpecOf(folder / "copy");
  ASSERT_EQ(FSpGetTypeAndCreator(&copySpec, &type, &creator), noErr);
  EXPECT_EQ(type, kType);
  EXPECT_EQ(creator, kCreator);

  folder.File("longer", "abcdefghijklmnop");
  const FSSpec longer = FileSpecOf(folder / "longer");
  ASSERT_EQ(FSpCopyFileDataFork(&sourceSpec, &longer), noErr);
  // Worked: the 10-byte source overwrites bytes 0–9 of the 16-byte file, and bytes 10–15
  // ("klmnop") are kept, so the length stays 16.
  EXPECT_EQ(FileContents(folder / "longer"), "0123456789klmnop");

  // Both forks onto an existing destination: refused, nothing copied.
  EXPECT_EQ(FSpCopyFileResourceAndDataFork(&sourceSpec, &longer), dupFNErr);
  // The unchanged contents show the refusal came before any byte was written.
  EXPECT_EQ(FileContents(folder / "longer"), "0123456789klmnop");
  // No temporary file is left in the folder.
  for (const auto &entry : std::filesystem::directory_iterator(folder.path())) {
    // This relies on a leftover temporary name containing "vigil"; a leftover under any other name
    // would go unnoticed.
    EXPECT_EQ(entry.path().filename().string().find("vigil"), std::string::npos) << entry.path();
  }
}

TEST(ForkCopying, ResourceForksCopyWithTheirFile) {
  TempFolder folder;
  folder.File("source", "data");
  const FSSpec source = FileSpecOf(folder / "source");
  // The file has only a data fork yet; the 9 bytes become its whole resource fork.
  ASSERT_EQ(FSpWriteResourceFork(&source, 0, "resources", 9), noErr);
  const FSSpec copy = SpecIn(folder.path(), "copy");
  ASSERT_EQ(FSpCopyFileResourceAndDataFork(&source, &copy), noErr);
  EXPECT_EQ(FileContents(folder / "copy"), "data");
  Handle fork = nullptr;
  // An end of 0 reads to the fork's end, so the copy's resource fork must hold exactly the 9 bytes
  // written.
  ASSERT_EQ(FSpReadResourceFork(&copy, 0, 0, &fork), noErr);
  EXPECT_EQ(HandleText(fork), "resources");
}

TEST(ForkCopying, WholeForkReadsAndWrites) {
  TempFolder folder;
  std::string hundred;
  // The digits repeat with period 10, so a slice's contents reveal the offset it was read from.
  for (int i = 0; i < 100; ++i) hundred += static_cast<char>('0' + i % 10);
  folder.File("hundred", hundred);
  const FSSpec file = FileSpecOf(folder / "hundred");
  Handle block = nullptr;
  // Worked: offset 10 and end 50 give 40 bytes, the same as substr(10, 40).
  ASSERT_EQ(FSpReadDataFork(&file, 10, 50, &block), noErr);
  EXPECT_EQ(HandleText(block), hundred.substr(10, 40));
  ASSERT_EQ(FSpReadDataFork(&file, 0, 0, &block), noErr);
  EXPECT_EQ(HandleText(block), hundred);
  // An offset beyond the end position fails, and no block is read back.
  EXPECT_EQ(FSpReadDataFork(&file, 60, 50, &block), eofErr);

  folder.File("ten", "0123456789");
  const FSSpec ten = FileSpecOf(folder / "ten");
  // Worked: "abcd" at offset 2 of "0123456789" replaces bytes 2–5, and the length stays 10.
  ASSERT_EQ(FSpWriteDataFork(&ten, 2, "abcd", 4), noErr);
  EXPECT_EQ(FileContents(folder / "ten"), "01abcd6789");
  // The offset 1000 is clamped to the length 10, so the byte is appended and the file grows to 11.
  ASSERT_EQ(FSpWriteDataFork(&ten, 1000, "Z", 1), noErr);
  EXPECT_EQ(FileContents(folder / "ten"), "01abcd6789Z");
  const FSRef tenRef = RefOf(folder / "ten");
  ASSERT_EQ(FSWriteDataFork(&tenRef, 2, "wxyz", 4), noErr);
  // Unlike the FSSpec form, this write cuts the fork after the written bytes: 2 + 4 = 6 bytes
  // remain.
  EXPECT_EQ(FileContents(folder / "ten"), "01wxyz");
  // Null data with a nonzero count is refused.
  EXPECT_EQ(FSpWriteDataFork(&ten, 0, nullptr, 4), paramErr);

  const FSSpec created = SpecIn(folder.path(), "created");
  // The missing file is created with the default type and creator checked below.
  ASSERT_EQ(FSpWriteDataFork(&created, 0, "hi", 2), noErr);
  OSType type = 0, creator = 0;
  ASSERT_EQ(FSpGetTypeAndCreator(&created, &type, &creator), noErr);
  EXPECT_EQ(type, VIGIL_FOUR_CHAR_CODE('T', 'E', 'X', 'T'));
  EXPECT_EQ(creator, VIGIL_FOUR_CHAR_CODE('M', 'P', 'S', ' '));
}

TEST(ForkCopying, PaddingAndItemTests) {
  TempFolder folder;
  folder.File("thousand", std::string(1000, 'x'));
  folder.File("one", "x");
  const FSSpec thousand = FileSpecOf(folder / "thousand");
  const FSSpec one = FileSpecOf(folder / "one");
  // Worked: 1000 is rounded up to the next multiple of 512, which is 1024.
  ASSERT_EQ(FSpPadFileDataFork(&thousand, 512), noErr);
  EXPECT_EQ(std::filesystem::file_size(folder / "thousand"), 1024u);
  // A 1-byte fork padded to 4096 grows to one whole multiple.
  ASSERT_EQ(FSpPadFileDataFork(&one, 4096), noErr);
  EXPECT_EQ(std::filesystem::file_size(folder / "one"), 4096u);
  // 100 is not a power of two, so the call is refused.
  EXPECT_EQ(FSpPadFileDataFork(&one, 100), paramErr);

  const FSSpec folderSpec = FileSpecOf(folder.path());
  // A folder is no file for this call, which reports fnfErr.
  EXPECT_EQ(FSpGetTypeAndCreator(&folderSpec, nullptr, nullptr), fnfErr);
  const FSSpec absent = SpecIn(folder.path(), "absent");
  EXPECT_EQ(FSpExists(&absent), fnfErr);
  // HExists takes the same triple as three separate parts.
  EXPECT_EQ(HExists(absent.vRefNum, absent.parID, absent.name), fnfErr);
  EXPECT_EQ(FSpExists(&one), noErr);
  ASSERT_EQ(FSpSetFLock(&one), noErr);
  Boolean locked = false;
  ASSERT_EQ(FSpIsLocked(&one, &locked), noErr);
  EXPECT_TRUE(locked);
  EXPECT_TRUE(HasHFSPlusAPIs());
}

// A copy that cannot finish leaves no destination: a full volume, a volume
// that takes no writes, and a source that shrinks (a file that ends early).
TEST(ForkCopying, FailedCopiesLeaveTheDestinationAbsentOrAsItWas) {
  TempFolder folder;
  // The lambda expects folder/Small to be a volume too small for 200 KiB and folder/Locked one
  // that takes no writes; the status is kChildSkipped where such mounts cannot be made.
  const int status = vigil::testing::WithPrivateVolumes(folder.path(), [&] {
    const std::string big = folder.File("Plain/big", std::string(200 * 1024, 'b'));
    const FSSpec source = FileSpecOf(big);
    const FSSpec full = SpecIn(folder / "Small", "copy");
    VIGIL_CHILD_CHECK(FSpCopyFileDataFork(&source, &full) == dskFulErr);
    // The failed copy must leave Small empty: no partial destination and no temporary file.
    VIGIL_CHILD_CHECK(std::distance(std::filesystem::directory_iterator(folder / "Small"), {}) == 0);
    const std::string existing = folder.File("Small/existing", "old bytes");
    const FSSpec existingSpec = FileSpecOf(existing);
    VIGIL_CHILD_CHECK(FSpCopyFileDataFork(&source, &existingSpec) == dskFulErr);
    // On a full volume, an existing destination keeps its old bytes.
    VIGIL_CHILD_CHECK(FileContents(existing) == "old bytes");
    const FSSpec readOnly = SpecIn(folder / "Locked", "copy");
    // A write-protected volume is reported as wPrErr rather than as a full disk.
    VIGIL_CHILD_CHECK(FSpCopyFileDataFork(&source, &readOnly) == wPrErr);
    return 0;
  });
  if (status == vigil::testing::kChildSkipped) GTEST_SKIP() << "no private mounts here";
  EXPECT_EQ(status, 0);
}

// An append that a size limit stops part way leaves the destination as it was.
TEST(ForkCopying, AppendsWholeOrNotAtAll) {
  TempFolder folder;
  const FSSpec destination = FileSpecOf(folder.File("destination", "head-"));
  const FSSpec source = FileSpecOf(folder.File("source", std::string(20000, 's')));
  const FSSpec tail = FileSpecOf(folder.File("tail", "tail"));
  ASSERT_EQ(FSpAppendFileDataFork(&destination, &tail), noErr);
  EXPECT_EQ(FileContents(folder / "destination"), "head-tail");
  const int status = vigil::testing::RunInChild([&] {
    // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with an error instead of killing the
    // child, so the routine can report dskFulErr.
    std::signal(SIGXFSZ, SIG_IGN);
    // Worked: 9 bytes plus 20000 exceed 8192, so the append must stop part way.
    const rlimit limit{8192, 8192};
    VIGIL_CHILD_CHECK(setrlimit(RLIMIT_FSIZE, &limit) == 0);
    VIGIL_CHILD_CHECK(FSpAppendFileDataFork(&destination, &source) == dskFulErr);
    // Despite the partial write, the destination is back at its 9 bytes.
    VIGIL_CHILD_CHECK(FileContents(folder / "destination") == "head-tail");
    return 0;
  });
  EXPECT_EQ(status, 0);
}

// A source cut short while it is copied: the copy either holds the file as it
// was when its length was taken, or there is none; never a part of it.
TEST(ForkCopying, ASourceThatShrinksGivesAWholeCopyOrNone) {
  TempFolder folder;
  // This is 8 MiB, and each 4096-byte block starts with a letter from its index. Worked: i = 8192
  // is block 2, which gives 'c'. Bytes copied from a wrong offset therefore differ.
  std::string contents(8 << 20, 'a');
  for (size_t i = 0; i < contents.size(); i += 4096) contents[i] = static_cast<char>('a' + i / 4096 % 26);
  // The cutter waits 0, 100, 200 and 300 µs, to land at different points of the copy.
  for (int attempt = 0; attempt < 4; ++attempt) {
    // The source is rewritten at full length for each attempt, after the previous cut.
    const std::string path = folder.File("source", contents);
    const FSSpec source = FileSpecOf(path);
    const FSSpec copy = SpecIn(folder.path(), "copy");
    std::thread cutter([&] {
      std::this_thread::sleep_for(std::chrono::microseconds(100 * attempt));
      // The source is cut to half (4 MiB) while the copy may still be reading it.
      std::filesystem::resize_file(path, contents.size() / 2);
    });
    const OSErr result = FSpCopyFileDataFork(&source, &copy);
    cutter.join();
    if (result == noErr) {
      const std::string copied = FileContents(folder / "copy");
      // Half is accepted as a whole copy because the cut may come before the copy takes the
      // source's length.
      EXPECT_TRUE(copied == contents || copied == contents.substr(0, contents.size() / 2)) << copied.size();
    } else {
      EXPECT_EQ(result, eofErr);
      // A copy that meets the early end must report eofErr and leave no destination behind.
      EXPECT_FALSE(std::filesystem::exists(folder / "copy"));
    }
    // The copy is removed so that the next attempt again goes through the missing-destination
    // path.
    std::filesystem::remove(folder / "copy");
  }
}

}  // namespace
