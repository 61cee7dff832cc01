/*
 * Checks the resource calls on real files in a temporary folder. Forks are built with FileWith and
 * closed, which writes them to each item's "._" companion; they are then reopened to read back
 * what was stored. Other cases write or damage companions directly through the companion and
 * fork-format helpers, fill a small tmpfs to make a write fail, or cap the application zone to
 * force memFullErr. TearDown closes every file still open and turns automatic loading back on, so
 * each test starts with an empty chain.
 */
#include "platform/resources/resources.h"

#include "platform/core/big_endian.hpp"
#include "platform/core/four_char_code.h"
#include "platform/files/companion_store.hpp"
#include "platform/files/resource_fork_format.hpp"
#include "platform/memory/handles.h"
#include "platform/memory/zone_limit.hpp"
#include "tests/support/file_contents.hpp"
#include "tests/support/file_references.hpp"
#include "tests/support/pascal_strings.hpp"
#include "tests/support/scoped_tmpfs.hpp"
#include "tests/support/temp_folder.hpp"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vigil::test::PString;
using vigil::testing::FileContents;
using vigil::testing::FileSpecOf;
using vigil::testing::TempFolder;

constexpr ResType kText = VIGIL_FOUR_CHAR_CODE('T', 'E', 'X', 'T');
constexpr ResType kIcon = VIGIL_FOUR_CHAR_CODE('I', 'C', 'N', '#');
constexpr ResType kList = VIGIL_FOUR_CHAR_CODE('S', 'T', 'R', '#');

Handle HandleOf(const std::string &bytes) {
  Handle h = NewHandle(static_cast<Size>(bytes.size()));
  if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

std::string BytesOf(Handle h) { return std::string(*h, static_cast<size_t>(GetHandleSize(h))); }

// Answers 0 when stat fails. The atomic store writes a new companion, so an unchanged inode means
// the fork was not rewritten.
ino_t InodeOf(const std::string &path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

class ResourcesTest : public ::testing::Test {
 protected:
  // Closing the current file hands that role to the next one, so this loop empties the chain.
  void TearDown() override {
    while (CurResFile() != 0) CloseResFile(CurResFile());
    // Restores automatic loading in case a test stopped after turning it off.
    SetResLoad(true);
  }
  // Opens a new file's fork for writing with the given resources added.
  SInt16 FileWith(const std::string &name,
                  const std::vector<std::tuple<ResType, ResID, std::string, std::string>> &items) {
    const FSSpec file = FileSpecOf(folder.File(name));
    // Opening makes this file current, which is the file the AddResource calls below add to.
    const SInt16 refNum = FSpOpenResFile(&file, fsRdWrPerm);
    EXPECT_GT(refNum, 0);
    for (const auto &[type, id, resourceName, data] : items) {
      AddResource(HandleOf(data), type, id, PString(resourceName).get());
      EXPECT_EQ(ResError(), noErr);
    }
    return refNum;
  }
  TempFolder folder;
};

TEST_F(ResourcesTest, AddedResourcesReadBackAfterClosingWithTypesIDsNamesAndAttributes) {
  const SInt16 refNum = FileWith("file", {{kText, 128, "hello", "Hello, world"},
                                          {kIcon, -5, "", std::string(200, '\x7F')},
                                          {kText, 129, "second", ""}});
  Handle icon = Get1Resource(kIcon, -5);
  // Attributes set in memory are written with the fork when the file closes.
  SetResAttrs(icon, resProtected | resPurgeable);
  CloseResFile(refNum);
  EXPECT_EQ(ResError(), noErr);
  EXPECT_EQ(CurResFile(), 0);

  const FSSpec file = FileSpecOf(folder / "file");
  ASSERT_GT(FSpOpenResFile(&file, fsRdPerm), 0);
  EXPECT_EQ(Count1Types(), 2);
  EXPECT_EQ(Count1Resources(kText), 2);
  Handle hello = Get1NamedResource(kText, PString("hello").get());
  ASSERT_NE(hello, nullptr);
  EXPECT_EQ(BytesOf(hello), "Hello, world");
  ResID id = 0;
  ResType type = 0;
  Str255 name;
  // Index 2 counts within TEXT in the order the resources were added, which selects ID 129.
  GetResInfo(Get1IndResource(kText, 2), &id, &type, name);
  EXPECT_EQ(id, 129);
  EXPECT_EQ(type, kText);
  EXPECT_EQ(std::string(name + 1, name + 1 + name[0]), "second");
  icon = Get1Resource(kIcon, -5);
  EXPECT_EQ(BytesOf(icon), std::string(200, '\x7F'));
  EXPECT_EQ(GetResAttrs(icon), resProtected | resPurgeable);
  // Null outputs are skipped; a resource added with an empty name reads back with length 0.
  GetResInfo(icon, nullptr, nullptr, name);
  EXPECT_EQ(name[0], 0);
  EXPECT_EQ(Get1Resource(kText, 130), nullptr);
  EXPECT_EQ(ResError(), resNotFound);
}

TEST_F(ResourcesTest, ForkOpenedAndClosedWithoutChangesIsNotRewritten) {
  CloseResFile(FileWith("file", {{kText, 1, "", "data"}}));
  const std::string companion = folder / "._file";
  const ino_t before = InodeOf(companion);
  ASSERT_NE(before, 0u);
  const FSSpec file = FileSpecOf(folder / "file");
  const SInt16 refNum = FSpOpenResFile(&file, fsRdWrPerm);
  // Loading and then releasing marks nothing changed, so the close below has nothing to write.
  LoadResource(Get1Resource(kText, 1));
  ReleaseResource(Get1Resource(kText, 1));
  CloseResFile(refNum);
  EXPECT_EQ(InodeOf(companion), before);
}

TEST_F(ResourcesTest, DamagedForksAnswerMapReadErrAndStayAsTheyAre) {
  std::vector<uint8_t> fork = vigil::files::EmptyResourceFork();
  vigil::WriteBigEndian(fork.data() + 4, 4000, 4);  // map past the fork's end
  vigil::files::Companion companion;
  companion.finderInfo[0] = 'T';
  companion.resourceFork = fork;
  const std::string path = folder.File("file");
  ASSERT_EQ(vigil::files::StoreCompanion(path, companion), noErr);
  const FSSpec file = FileSpecOf(path);
  EXPECT_EQ(FSpOpenResFile(&file, fsRdWrPerm), -1);
  EXPECT_EQ(ResError(), mapReadErr);
  // Creating a fork over a damaged one also answers mapReadErr and leaves the stored bytes
  // untouched.
  FSpCreateResFile(&file, 0, 0, 0);
  EXPECT_EQ(ResError(), mapReadErr);
  EXPECT_EQ(vigil::files::ReadCompanion(path).companion.resourceFork, fork);
}

TEST_F(ResourcesTest, ACompanionThatIsNotAppleDoubleIsADamagedFork) {
  const std::string path = folder.File("file");
  std::ofstream(folder / "._file", std::ios::binary) << "not a companion at all";
  const FSSpec file = FileSpecOf(path);
  EXPECT_EQ(FSpOpenResFile(&file, fsRdPerm), -1);
  EXPECT_EQ(ResError(), mapReadErr);
}

// A write that cannot be finished (the volume is full) answers its error and
// leaves the fork as it was; the changes stay open to be written again.
TEST_F(ResourcesTest, AFailedWriteLeavesTheOldForkWhole) {
  const std::string mountPoint = folder.Folder("volume");
  vigil::testing::ScopedTmpfs volume(mountPoint);
  // Without a mountable tmpfs the volume cannot be filled, so the test is skipped.
  if (!volume.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  const FSSpec file = FileSpecOf(folder.File("volume/file"));
  SInt16 refNum = FSpOpenResFile(&file, fsRdWrPerm);
  AddResource(HandleOf(std::string(300'000, 'o')), kText, 1, nullptr);
  CloseResFile(refNum);
  ASSERT_EQ(ResError(), noErr);
  const std::string before = FileContents(folder / "volume/._file");

  refNum = FSpOpenResFile(&file, fsRdWrPerm);
  // The added data cannot fit on the volume, so the rewrite fails with dskFulErr.
  AddResource(HandleOf(std::string(900'000, 'n')), kText, 2, nullptr);
  UpdateResFile(refNum);
  EXPECT_EQ(ResError(), dskFulErr);
  EXPECT_EQ(FileContents(folder / "volume/._file"), before);
  // Removing the resource that could not be written lets the close write what fits.
  Handle big = Get1Resource(kText, 2);
  RemoveResource(big);
  ReleaseResource(big);
  CloseResFile(refNum);
  EXPECT_EQ(ResError(), noErr);
  // Exactly two entries: the file and its companion.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mountPoint),
                          std::filesystem::directory_iterator()),
            2);  // the file and its companion: no temporary file left behind
  ASSERT_GT(FSpOpenResFile(&file, fsRdPerm), 0);
  EXPECT_EQ(GetResourceSizeOnDisk(Get1Resource(kText, 1)), 300'000);
  EXPECT_EQ(Count1Resources(kText), 1);
}

TEST_F(ResourcesTest, ChainLookupsSearchFromTheCurrentFileAndOneLookupsOnlyIt) {
  const SInt16 older = FileWith("older", {{kText, 1, "", "older"}, {kText, 2, "", "older two"}});
  const SInt16 newer = FileWith("newer", {{kText, 1, "", "newer"}});
  EXPECT_EQ(CurResFile(), newer);
  EXPECT_EQ(BytesOf(GetResource(kText, 1)), "newer");
  // ID 2 is missing from the current file, so the chain lookup falls through to the older file.
  EXPECT_EQ(BytesOf(GetResource(kText, 2)), "older two");
  EXPECT_EQ(Get1Resource(kText, 2), nullptr);
  EXPECT_EQ(CountResources(kText), 3);
  // Index 3 passes the newer file's single TEXT resource and lands on the older file's second one.
  EXPECT_EQ(BytesOf(GetIndResource(kText, 3)), "older two");
  UseResFile(older);
  EXPECT_EQ(CountResources(kText), 2);  // files opened later are not searched
  UseResFile(newer);
  CloseResFile(newer);
  EXPECT_EQ(CurResFile(), older);
  // A closed reference number answers resFNotFound and leaves the current file as it was.
  UseResFile(newer);
  EXPECT_EQ(ResError(), resFNotFound);
  EXPECT_EQ(CurResFile(), older);
}

TEST_F(ResourcesTest, WithoutAutomaticLoadingHandlesComeEmptyAndPartialReadsReachTheData) {
  FileWith("file", {{kText, 7, "", "0123456789"}});
  UpdateResFile(CurResFile());
  // Dropping the in-memory data makes the next lookup go to the stored fork.
  ReleaseResource(Get1Resource(kText, 7));
  SetResLoad(false);
  Handle h = Get1Resource(kText, 7);
  SetResLoad(true);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetHandleSize(h), 0);
  EXPECT_EQ(GetResourceSizeOnDisk(h), 10);
  char part[4] = {};
  ReadPartialResource(h, 6, part, 4);
  EXPECT_EQ(ResError(), noErr);
  EXPECT_EQ(std::string(part, 4), "6789");
  // Offset 7 plus 4 bytes ends at 11, past the 10 stored bytes.
  ReadPartialResource(h, 7, part, 4);
  EXPECT_EQ(ResError(), inputOutOfBounds);
  LoadResource(h);
  EXPECT_EQ(BytesOf(h), "0123456789");
}

TEST_F(ResourcesTest, ProtectedResourcesAndReadOnlyFilesRefuseChanges) {
  CloseResFile(FileWith("file", {{kText, 1, "", "x"}}));
  const FSSpec file = FileSpecOf(folder / "file");
  FSpOpenResFile(&file, fsRdWrPerm);
  Handle h = Get1Resource(kText, 1);
  SetResAttrs(h, resProtected);
  // A protected resource refuses removal with rmvResFailed, and refuses change and renumbering
  // with resAttrErr.
  RemoveResource(h);
  EXPECT_EQ(ResError(), rmvResFailed);
  ChangedResource(h);
  EXPECT_EQ(ResError(), resAttrErr);
  SetResInfo(h, 2, nullptr);
  EXPECT_EQ(ResError(), resAttrErr);
  SetResAttrs(h, 0);
  Handle taken = HandleOf("y");
  // The handle is not taken over on failure, so the test disposes of it itself.
  AddResource(taken, kText, 1, nullptr);
  EXPECT_EQ(ResError(), addResFailed);  // the type and ID are taken
  DisposeHandle(taken);
  CloseResFile(CurResFile());

  ASSERT_GT(FSpOpenResFile(&file, fsRdPerm), 0);
  Handle data = HandleOf("z");
  // In a file opened read-only, adding and removing both answer wrPermErr.
  AddResource(data, kText, 2, nullptr);
  EXPECT_EQ(ResError(), wrPermErr);
  DisposeHandle(data);
  RemoveResource(Get1Resource(kText, 1));
  EXPECT_EQ(ResError(), wrPermErr);
}

TEST_F(ResourcesTest, ChangedDataSurvivesReleaseAndDetachAndRemovedResourcesAreGone) {
  CloseResFile(FileWith("file", {{kText, 1, "", "one"}, {kText, 2, "", "two"}, {kIcon, 3, "", "x"}}));
  const FSSpec file = FileSpecOf(folder / "file");
  const SInt16 refNum = FSpOpenResFile(&file, fsRdWrPerm);
  Handle one = Get1Resource(kText, 1);
  // Changed data survives ReleaseResource and is written at close.
  SetHandleSize(one, 5);
  std::memcpy(*one, "ONE!!", 5);
  ChangedResource(one);
  ReleaseResource(one);
  Handle two = Get1Resource(kText, 2);
  std::memcpy(*two, "TWO", 3);
  ChangedResource(two);
  // Bytes marked changed before detaching are still written, though the handle is then disposed
  // of.
  DetachResource(two);
  EXPECT_EQ(HomeResFile(two), -1);
  DisposeHandle(two);
  Handle icon = Get1Resource(kIcon, 3);
  RemoveResource(icon);
  EXPECT_EQ(ResError(), noErr);
  ReleaseResource(icon);
  EXPECT_EQ(ResError(), noErr);
  CloseResFile(refNum);

  FSpOpenResFile(&file, fsRdPerm);
  EXPECT_EQ(BytesOf(Get1Resource(kText, 1)), "ONE!!");
  EXPECT_EQ(BytesOf(Get1Resource(kText, 2)), "TWO");
  // Removing the only ICN# resource leaves TEXT as the single type.
  EXPECT_EQ(Count1Types(), 1);
}

TEST_F(ResourcesTest, ResourcesAddedAfterRemovalsAndRenumberingAreFoundWithTheirOwnData) {
  CloseResFile(FileWith("file", {{kText, 1, "first", "one"}, {kText, 2, "", "two"},
                                 {kIcon, 3, "", "three"}}));
  const FSSpec file = FileSpecOf(folder / "file");
  const SInt16 refNum = FSpOpenResFile(&file, fsRdWrPerm);
  Handle two = Get1Resource(kText, 2);
  Handle one = Get1Resource(kText, 1);
  RemoveResource(one);
  ReleaseResource(one);
  // The new resource takes the removed one's place: none of its data or name.
  Handle added = HandleOf("new");
  AddResource(added, kIcon, 1, nullptr);
  ASSERT_EQ(ResError(), noErr);
  SetResInfo(two, 7, nullptr);
  ASSERT_EQ(ResError(), noErr);
  // Both old IDs miss: ID 1 was removed and ID 2 was renumbered to 7.
  EXPECT_EQ(Get1Resource(kText, 1), nullptr);
  EXPECT_EQ(Get1Resource(kText, 2), nullptr);
  EXPECT_EQ(Get1Resource(kText, 7), two);
  EXPECT_EQ(Get1Resource(kIcon, 1), added);
  EXPECT_EQ(BytesOf(Get1Resource(kIcon, 3)), "three");
  ResID id = 0;
  ResType type = 0;
  Str255 name;
  GetResInfo(added, &id, &type, name);
  EXPECT_EQ(id, 1);
  EXPECT_EQ(type, kIcon);
  EXPECT_EQ(name[0], 0);
  CloseResFile(refNum);

  FSpOpenResFile(&file, fsRdPerm);
  EXPECT_EQ(Count1Resources(kText), 1);
  EXPECT_EQ(Count1Resources(kIcon), 2);
  EXPECT_EQ(BytesOf(Get1Resource(kText, 7)), "two");
  EXPECT_EQ(BytesOf(Get1Resource(kIcon, 1)), "new");
  // The untouched icon keeps its 5 stored bytes of "three".
  EXPECT_EQ(GetResourceSizeOnDisk(Get1Resource(kIcon, 3)), 5);
}

TEST_F(ResourcesTest, AResourceHandleItsHolderDisposedOfIsNoLongerReleased) {
  CloseResFile(FileWith("file", {{kText, 1, "", "one"}, {kText, 2, "", "two"}}));
  const FSSpec file = FileSpecOf(folder / "file");
  const SInt16 refNum = FSpOpenResFile(&file, fsRdPerm);
  // The holder disposes of a resource's handle without telling the Resource Manager.
  DisposeHandle(Get1Resource(kText, 1));
  // Disposed records are reused first: this ordinary handle may be the same.
  Handle ordinary = HandleOf("mine");
  // A handle that is not a resource's answers resNotFound, and its bytes stay as they are.
  ReleaseResource(ordinary);
  EXPECT_EQ(ResError(), resNotFound);
  EXPECT_EQ(BytesOf(ordinary), "mine");
  // The resource gets a new handle of its own, not the one now someone else's.
  Handle again = Get1Resource(kText, 1);
  EXPECT_NE(again, ordinary);
  EXPECT_EQ(BytesOf(again), "one");
  Handle two = Get1Resource(kText, 2);
  DisposeHandle(two);
  ReleaseResource(two);
  EXPECT_EQ(ResError(), resNotFound);
  // Unmarked by its holder, a handle is an ordinary one that closing leaves be.
  Handle unmarked = Get1Resource(kText, 2);
  // Clearing the handle's state removes the mark that ties it to the resource.
  HSetState(unmarked, 0);
  ReleaseResource(unmarked);
  EXPECT_EQ(ResError(), resNotFound);
  CloseResFile(refNum);
  // The close disposed of neither handle: both still read back, and disposing of them answers
  // noErr.
  EXPECT_EQ(BytesOf(ordinary), "mine");
  EXPECT_EQ(BytesOf(unmarked), "two");
  DisposeHandle(ordinary);
  EXPECT_EQ(MemError(), noErr);
  DisposeHandle(unmarked);
  EXPECT_EQ(MemError(), noErr);
}

// Changed data whose handle its holder then disposed of is gone with it: the
// write keeps the stored data, not the bytes of whatever block came after.
TEST_F(ResourcesTest, ChangedDataOfADisposedHandleIsNotWrittenFromItsSuccessor) {
  CloseResFile(FileWith("file", {{kText, 1, "", "one"}}));
  const FSSpec file = FileSpecOf(folder / "file");
  const SInt16 refNum = FSpOpenResFile(&file, fsRdWrPerm);
  Handle changed = Get1Resource(kText, 1);
  std::memcpy(*changed, "ONE", 3);
  ChangedResource(changed);
  DisposeHandle(changed);
  // This handle may reuse the disposed block; the close must not write its bytes as the changed
  // data.
  Handle successor = HandleOf("other");
  CloseResFile(refNum);
  EXPECT_EQ(BytesOf(successor), "other");
  DisposeHandle(successor);

  FSpOpenResFile(&file, fsRdPerm);
  EXPECT_EQ(BytesOf(Get1Resource(kText, 1)), "one");
}

TEST_F(ResourcesTest, AForkListingATypeAndIDTwiceAnswersTheFirst) {
  const std::string first = "first";
  const std::string second = "second";
  // Two entries with the same type and ID, built straight into a fork.
  const std::vector<vigil::files::ForkResource> resources{
      {kText, 5, 0, nullptr, {reinterpret_cast<const uint8_t *>(first.data()), first.size()}},
      {kText, 5, 0, nullptr, {reinterpret_cast<const uint8_t *>(second.data()), second.size()}}};
  vigil::files::Companion companion;
  companion.resourceFork = *vigil::files::BuildResourceFork(0, resources);
  const std::string path = folder.File("file");
  ASSERT_EQ(vigil::files::StoreCompanion(path, companion), noErr);
  const FSSpec file = FileSpecOf(path);
  ASSERT_GT(FSpOpenResFile(&file, fsRdPerm), 0);
  // Both entries are counted, but a lookup by ID answers the one listed first.
  EXPECT_EQ(Count1Resources(kText), 2);
  EXPECT_EQ(BytesOf(Get1Resource(kText, 5)), "first");
}

TEST_F(ResourcesTest, UniqueIDsSkipTakenOnesAndStringListsReadByIndex) {
  // The big-endian count of 3 strings.
  std::string list = std::string("\0\3", 2);
  for (const std::string entry : {"alpha", "", "gamma"}) {
    list += static_cast<char>(entry.size());
    list += entry;
  }
  FileWith("file", {{kText, 128, "", ""}, {kText, 129, "", ""}, {kList, 300, "", list}});
  // IDs 128 and 129 are taken for TEXT, so 130 is the answer; ICN# has none, so it gets 128.
  EXPECT_EQ(Unique1ID(kText), 130);
  EXPECT_EQ(Unique1ID(kIcon), 128);
  Str255 entry;
  for (const auto &[index, expected] : std::vector<std::pair<SInt16, std::string>>{
           {1, "alpha"}, {2, ""}, {3, "gamma"}, {4, ""}, {0, ""}}) {
    GetIndString(entry, 300, index);
    EXPECT_EQ(std::string(entry + 1, entry + 1 + entry[0]), expected) << index;
  }
}

TEST_F(ResourcesTest, LookupsAnswerMemFullErrWhenTheZoneHasNoRoom) {
  FileWith("file", {{kText, 1, "", std::string(4096, 'a')}});
  UpdateResFile(CurResFile());
  ReleaseResource(Get1Resource(kText, 1));
  {
    // Capping the zone at 1000 bytes leaves no room for the 4096 bytes of data, so the lookup
    // fails with memFullErr.
    vigil::platform::ScopedZoneLimit limit(ApplicationZone(), 1000);
    EXPECT_EQ(Get1Resource(kText, 1), nullptr);
    EXPECT_EQ(ResError(), memFullErr);
  }
  EXPECT_NE(Get1Resource(kText, 1), nullptr);
}

TEST_F(ResourcesTest, OpeningAFileTwiceAnswersOneNumberClosedByAsManyCloses) {
  const SInt16 refNum = FileWith("file", {{kText, 1, "", "x"}});
  const FSSpec file = FileSpecOf(folder / "file");
  // Reopening an open file answers its number and counts one more open.
  EXPECT_EQ(FSpOpenResFile(&file, fsRdPerm), refNum);
  CloseResFile(refNum);
  // After one of the two closes the file is still open and searchable.
  EXPECT_NE(Get1Resource(kText, 1), nullptr);
  CloseResFile(refNum);
  EXPECT_EQ(CurResFile(), 0);
  // The spec is made while the file exists, then the file is removed, so the open finds no file.
  const FSSpec missing = [&] {
    FSSpec made = FileSpecOf(folder.File("gone"));
    std::remove((folder / "gone").c_str());
    return made;
  }();
  EXPECT_EQ(FSpOpenResFile(&missing, fsRdPerm), -1);
  EXPECT_EQ(ResError(), fnfErr);
}

}  // namespace
