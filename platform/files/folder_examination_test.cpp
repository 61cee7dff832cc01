// A folder watch reads its folder again only when the folder may have changed:
// the held count stands only for a settled modification time on a local file
// system, and every other case is counted anew.
#include "platform/files/folder_examination.hpp"

#include "platform/core/result_codes.h"
#include "platform/files/catalog.h"
#include "platform/files/url_references.h"
#include "tests/support/file_references.hpp"
#include "tests/support/temp_folder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace vigil::files {
namespace {

using vigil::testing::TempFolder;

constexpr SInt64 kSecond = 1'000'000'000;
// The folder's modification time in every case: a whole second, as a coarse
// file system would stamp it.
constexpr SInt64 kStamp = 1'700'000'000 * kSecond;

SInt64 gNow = 0;
bool gLocal = true;
SInt64 TestClock() { return gNow; }
bool TestLocality(const std::string &) { return gLocal; }

void Touch(const std::string &path) { close(open(path.c_str(), O_CREAT | O_WRONLY, 0644)); }

void StampFolder(const std::string &path) {
  const timespec times[2] = {{kStamp / kSecond, 0}, {kStamp / kSecond, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

using vigil::testing::FileSpecOf;

TEST(FolderExamination, ReadsTheFolderAgainUnlessItsTimeIsSettledOnALocalFileSystem) {
  enum class Change { kSameStamp, kNewStamp, kReplacedFolder };
  const struct {
    const char *name;
    SInt64 firstCheckAfterStamp;  // how long after the stamp the first check began
    bool local;
    Change change;
    bool readAgain;
  } cases[] = {
      {"settled time on a local file system", 10 * kSecond, true, Change::kSameStamp, false},
      {"settled at exactly 2 seconds", 2 * kSecond, true, Change::kSameStamp, false},
      {"a change within the same tick as the first check", kSecond / 1000, true, Change::kSameStamp, true},
      {"a coarse clock: the stamp up to 2 seconds behind", 2 * kSecond - 1, true, Change::kSameStamp, true},
      {"a network or FUSE file system", 10 * kSecond, false, Change::kSameStamp, true},
      {"a new modification time", 10 * kSecond, true, Change::kNewStamp, true},
      {"another folder in its place with the same time", 10 * kSecond, true, Change::kReplacedFolder, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder temp;
    const std::string folder = temp / "watched";
    std::filesystem::create_directory(folder);
    Touch(folder + "/a");
    Touch(folder + "/._a");  // a companion is no item of its own
    StampFolder(folder);
    gNow = kStamp + c.firstCheckAfterStamp;
    gLocal = c.local;
    FolderExamination examination({TestClock, TestLocality});
    const FSSpec fileSpec = FileSpecOf(folder);

    ASSERT_EQ(examination.Locate(fileSpec), noErr);
    ASSERT_TRUE(examination.isFolder());
    UInt32 count = 0;
    ASSERT_EQ(examination.CountItems(&count), noErr);
    EXPECT_EQ(count, 1u);
    EXPECT_TRUE(examination.countWasRead());

    switch (c.change) {
      case Change::kSameStamp:  // what a file system whose clock has not moved leaves
        Touch(folder + "/b");
        StampFolder(folder);
        break;
      case Change::kNewStamp: Touch(folder + "/b"); break;
      case Change::kReplacedFolder:
        std::filesystem::rename(folder, temp / "old");
        std::filesystem::create_directory(folder);
        Touch(folder + "/a");
        Touch(folder + "/b");
        StampFolder(folder);
        break;
    }
    gNow += 60 * kSecond;
    ASSERT_EQ(examination.Locate(fileSpec), noErr);
    EXPECT_EQ(examination.sameItemAsBefore(), c.change != Change::kReplacedFolder);
    ASSERT_EQ(examination.CountItems(&count), noErr);
    EXPECT_EQ(examination.countWasRead(), c.readAgain);
    EXPECT_EQ(count, c.readAgain ? 2u : 1u) << "a skipped read keeps the count held";

    examination.Forget();
    ASSERT_EQ(examination.Locate(fileSpec), noErr);
    ASSERT_EQ(examination.CountItems(&count), noErr);
    EXPECT_TRUE(examination.countWasRead()) << "forgotten";
    EXPECT_EQ(count, 2u);
  }
}

TEST(FolderExamination, AnswersTheLookupsErrorsAndCountsOnlyFolders) {
  TempFolder temp;
  Touch(temp / "file");
  FolderExamination examination;
  ASSERT_EQ(examination.Locate(FileSpecOf(temp / "file")), noErr);
  EXPECT_FALSE(examination.isFolder());
  UInt32 count = 7;
  EXPECT_EQ(examination.CountItems(&count), dirNFErr);
  EXPECT_EQ(count, 7u);

  const FSSpec gone = FileSpecOf(temp / "file");
  std::filesystem::remove(temp / "file");
  EXPECT_EQ(examination.Locate(gone), fnfErr);
  EXPECT_EQ(examination.CountItems(&count), dirNFErr);
}

TEST(FolderExamination, NetworkClusterAndFuseFileSystemsAreNotLocal) {
  for (const unsigned long local : {0xEF53ul /* ext4 */, 0x01021994ul /* tmpfs */, 0x9123683Eul /* btrfs */,
                                    0x58465342ul /* xfs */, 0x4D44ul /* vfat */}) {
    EXPECT_TRUE(IsLocalFileSystemType(local)) << std::hex << local;
  }
  for (const unsigned long remote : {0x6969ul /* nfs */, 0xFF534D42ul /* cifs */, 0xFE534D42ul /* smb3 */,
                                     0x65735546ul /* fuse */, 0x01021997ul /* 9p */, 0x00C36400ul /* ceph */}) {
    EXPECT_FALSE(IsLocalFileSystemType(remote)) << std::hex << remote;
  }
}

}  // namespace
}  // namespace vigil::files
