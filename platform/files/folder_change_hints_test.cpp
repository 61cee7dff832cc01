/*
 * Checks that FolderChangeHints refuses a path now naming another inode, reports a created entry
 * by name, and distrusts its notices after the folder is renamed and after more creations than the
 * kernel queues.
 */
#include "platform/files/folder_change_hints.hpp"

#include "tests/support/temp_folder.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vigil::files {
namespace {

using testing::TempFolder;

// When the notices cannot be complete the caller must read the whole folder.
TEST(FolderChangeHintsTest, NoticesAreDistrustedOnceTheyMayBeIncomplete) {
  TempFolder temp;
  const std::string folder = temp.Folder("watched");
  struct stat status {};
  ASSERT_EQ(stat(folder.c_str(), &status), 0);
  FolderChangeHints hints;
  // The inode is off by one, so the identity check after adding the watch fails.
  EXPECT_FALSE(hints.Watch(folder, status.st_dev, status.st_ino + 1)) << "another folder now at the path";
  EXPECT_FALSE(hints.IsWatching(status.st_dev, status.st_ino));
  std::vector<std::string> touched;
  EXPECT_FALSE(hints.Collect(&touched));

  ASSERT_TRUE(hints.Watch(folder, status.st_dev, status.st_ino));
  temp.File("watched/a");
  ASSERT_TRUE(hints.Collect(&touched));
  EXPECT_NE(std::find(touched.begin(), touched.end(), "a"), touched.end());
  ASSERT_EQ(rename(folder.c_str(), (temp / "moved").c_str()), 0);
  EXPECT_FALSE(hints.Collect(&touched)) << "the folder moved";
  EXPECT_FALSE(hints.IsWatching(status.st_dev, status.st_ino));

  // More notices than the kernel queues for one reader.
  long queued = 0;
  std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> queued;
  // A zero also covers an unreadable limit file; a limit over 100,000 is skipped rather than
  // creating that many files.
  if (queued <= 0 || queued > 100'000) GTEST_SKIP() << "queue of " << queued << " notices";
  // A rename keeps the device and inode, so the moved folder passes the identity check.
  ASSERT_TRUE(hints.Watch(temp / "moved", status.st_dev, status.st_ino));
  // queued + 1 creations, each raising at least one notice, exceed the queue.
  for (long i = 0; i <= queued; ++i) temp.File("moved/f" + std::to_string(i));
  EXPECT_FALSE(hints.Collect(&touched)) << "the queue overflowed";
}

}  // namespace
}  // namespace vigil::files
