#include "platform/files/shared_status_reads.hpp"

#include "platform/files/file_descriptor.hpp"
#include "tests/support/temp_folder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace vigil::files {
namespace {

using testing::TempFolder;

// A folder of files of different sizes, a subfolder and a symbolic link, and
// the list to read: every item, with names that are not there at both ends
// and in the middle (read by whichever thread gets there).
class SharedStatusReadsTest : public ::testing::Test {
 protected:
  static constexpr int kFiles = 3000;

  void SetUp() override {
    for (int i = 0; i < kFiles; ++i) {
      temp_.File("f" + std::to_string(i), std::string(static_cast<size_t>(i % 251), 'x'));
    }
    temp_.Folder("inner");
    ASSERT_EQ(symlink("inner", (temp_ / "link").c_str()), 0);
  }

  std::vector<ListedItem> Items() const {
    std::vector<ListedItem> items(1);
    items[0].name = "missing-first";
    for (int i = 0; i < kFiles; ++i) {
      items.emplace_back().name = "f" + std::to_string(i);
      if (i == kFiles / 2) items.emplace_back().name = "missing-middle";
    }
    items.emplace_back().name = "inner";
    items.emplace_back().name = "link";
    items.emplace_back().name = "missing-last";
    return items;
  }

  // Whether each item holds its own lstat, or no status when it is missing.
  ::testing::AssertionResult MatchLstat(const std::vector<ListedItem> &items) const {
    for (const ListedItem &item : items) {
      struct stat expected {};
      const bool exists = lstat((temp_ / item.name).c_str(), &expected) == 0;
      if (item.hasStatus != exists) {
        return ::testing::AssertionFailure() << item.name << ": status read " << item.hasStatus;
      }
      if (exists && (item.status.st_ino != expected.st_ino ||
                     item.status.st_size != expected.st_size ||
                     item.status.st_mode != expected.st_mode)) {
        return ::testing::AssertionFailure() << item.name << ": another item's status";
      }
    }
    return ::testing::AssertionSuccess();
  }

  // Reads the list afresh, as a new listing would.
  std::vector<ListedItem> ReadAll() const {
    const FileDescriptor folder(open(temp_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::vector<ListedItem> items = Items();
    ReadListedStatuses(folder.get(), items);
    return items;
  }

  TempFolder temp_;
};

TEST_F(SharedStatusReadsTest, EveryItemGetsItsOwnStatusHoweverTheWorkIsShared) {
  // Repeated, so that the two readers meet at many different items.
  for (int round = 0; round < 20; ++round) {
    ASSERT_TRUE(MatchLstat(ReadAll())) << "round " << round;
  }
  // A short list, read by the caller alone.
  const FileDescriptor folder(open(temp_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  std::vector<ListedItem> few(2);
  few[0].name = "f7";
  few[1].name = "missing";
  ReadListedStatuses(folder.get(), few);
  EXPECT_TRUE(MatchLstat(few));
}

TEST_F(SharedStatusReadsTest, ListsReadFromSeveralThreadsAtOnceAreEachComplete) {
  std::vector<std::thread> readers;
  std::vector<int> wrong(4, 0);
  for (size_t reader = 0; reader < wrong.size(); ++reader) {
    readers.emplace_back([&, reader] {
      for (int round = 0; round < 5; ++round) wrong[reader] += MatchLstat(ReadAll()) ? 0 : 1;
    });
  }
  for (std::thread &reader : readers) reader.join();
  EXPECT_EQ(wrong, std::vector<int>(wrong.size(), 0));
}

// A child forked once the helper runs has no such thread, and may hold a copy
// of the helper's lock taken: it reads alone, and completely.
TEST_F(SharedStatusReadsTest, ChildForkedAfterTheHelperStartedReadsAlone) {
  ASSERT_TRUE(MatchLstat(ReadAll()));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(30);  // a child waiting for the missing thread fails instead of hanging
    _exit(MatchLstat(ReadAll()) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
}

}  // namespace
}  // namespace vigil::files
