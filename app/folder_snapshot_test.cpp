/*
 * Tests FolderSnapshot and the change log against a real temporary folder. For each kind of edit,
 * a whole Take and a Refresh driven by the names FolderChangeHints collects must report the same
 * printed lines, and the refreshed snapshot must match the whole one. Other tests check the log's
 * limit of twenty kept changes, a large folder read with a previous snapshot's room, and the
 * errors for paths that cannot be read as folders.
 */
#include "app/folder_snapshot.hpp"

#include "platform/files/folder_change_hints.hpp"

#include "platform/core/result_codes.h"
#include "tests/support/temp_folder.hpp"

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vigil::app {
namespace {

using testing::TempFolder;

// Runs the comparison through a ContentChangeLog, so each test checks the lines a user would see;
// keep caps the changes kept, and the rest show as "and N more.".
std::vector<std::string> Lines(const FolderSnapshot &before, const FolderSnapshot &after,
                               std::size_t keep = ContentChangeLog::kKept) {
  std::size_t total = 0;
  ContentChangeLog log;
  auto changes = CompareSnapshots(before, after, keep, &total);
  log.add(std::move(changes), total);
  return log.lines();
}

// The temporary stream is destroyed at the end of the statement, so the appended text reaches the
// file before the next snapshot is taken.
void Append(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::app) << text;
}

// Each case gets a fresh folder, and lines are compared after sorting both sides, so the order of
// the expected lines does not matter.
TEST(FolderSnapshotTest, NamesEachKindOfChange) {
  struct Case {
    const char *what;
    std::function<void(const TempFolder &)> change;
    std::vector<std::string> lines;
  } const cases[] = {
      {"nothing", [](const TempFolder &) {}, {}},
      {"edit in place", [](const TempFolder &t) { Append(t / "a.txt", "more"); }, {"Modified: a.txt"}},
      {"same size, new time",
       [](const TempFolder &t) {
         // The second timeval is the modification time: 1,600,000,000 s plus 1 µs. The size stays
         // 3 bytes, so only the time can reveal the change.
         const timeval times[2] = {{1'600'000'000, 0}, {1'600'000'000, 1}};
         utimes((t / "a.txt").c_str(), times);
       },
       {"Modified: a.txt"}},
      {"rename",
       [](const TempFolder &t) { std::rename((t / "a.txt").c_str(), (t / "c.txt").c_str()); },
       {"Renamed: a.txt \u2192 c.txt"}},
      {"replace by a new file",
       [](const TempFolder &t) {
         // Renaming a new file over a.txt keeps the name but gives it another inode, which is
         // expected to read as Replaced rather than Modified.
         t.File("a.txt.new", "one");
         std::rename((t / "a.txt.new").c_str(), (t / "a.txt").c_str());
       },
       {"Replaced: a.txt"}},
      {"add and remove",
       [](const TempFolder &t) {
         // One addition and one removal in the same check must come out as two separate lines.
         t.File("d.txt");
         unlink((t / "b.txt").c_str());
       },
       {"Added: d.txt", "Removed: b.txt"}},
      // Neither of these sends the folder a change notice.
      {"a file added inside a subfolder", [](const TempFolder &t) { t.File("sub/new"); }, {"Modified: sub"}},
      {"a write through a name in another folder", [](const TempFolder &t) { Append(t / "sub/a-link", "more"); },
       {"Modified: a.txt"}},
      {"a companion written", [](const TempFolder &t) { Append(t / "._b.txt", "more"); }, {}},
  };
  // Every case starts from the same layout: a.txt and b.txt, a companion of a.txt, and a
  // subfolder, for 3 entries in all.
  for (const Case &c : cases) {
    TempFolder temp;
    temp.File("a.txt", "one");
    temp.File("b.txt", "two");
    temp.File("._a.txt", "companion");  // belongs to a.txt, never an entry of its own
    temp.File("sub/other");
    // The hard link gives a.txt a second name inside sub, so a write through sub/a-link changes
    // a.txt without a notice to the watched folder.
    ASSERT_EQ(link((temp / "a.txt").c_str(), (temp / "sub/a-link").c_str()), 0);
    FolderSnapshot before;
    ASSERT_EQ(FolderSnapshot::Take(temp.path(), &before), noErr);
    EXPECT_EQ(before.entries().size(), 3u);
    struct stat folder {};
    ASSERT_EQ(stat(temp.path().c_str(), &folder), 0);
    files::FolderChangeHints hints;
    // Watching starts after the before snapshot and before the change, so the collected names
    // cover exactly this case's change.
    ASSERT_TRUE(hints.Watch(temp.path(), folder.st_dev, folder.st_ino));
    c.change(temp);
    std::vector<std::string> expected = c.lines;
    std::sort(expected.begin(), expected.end());

    // Read whole.
    FolderSnapshot after;
    ASSERT_EQ(FolderSnapshot::Take(temp.path(), &after), noErr);
    std::vector<std::string> lines = Lines(before, after);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, expected) << c.what;

    // Read again from the notices: the same changes, the same snapshot.
    std::vector<std::string> touched;
    ASSERT_TRUE(hints.Collect(&touched)) << c.what;
    FolderSnapshot refreshed;
    // Starts true so the check below proves that Refresh itself set it to false.
    bool changed = true;
    ASSERT_EQ(FolderSnapshot::Refresh(temp.path(), before, touched, &refreshed, &changed), noErr);
    EXPECT_EQ(changed, !expected.empty()) << c.what;
    // An unchanged Refresh leaves refreshed untouched, so there is nothing to compare it with.
    if (!changed) continue;
    lines = Lines(before, refreshed);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, expected) << c.what << ", from the notices";
    // Comparing the whole snapshot with the refreshed one must find no difference.
    EXPECT_EQ(Lines(after, refreshed), std::vector<std::string>{}) << c.what;
    EXPECT_EQ(refreshed.entries().size(), after.entries().size()) << c.what;
  }
}

TEST(FolderSnapshotTest, KeepsTwentyNamesAndCountsTheRest) {
  TempFolder temp;
  FolderSnapshot before;
  ASSERT_EQ(FolderSnapshot::Take(temp.path(), &before), noErr);
  // Names f100 to f124 all have three digits, so name order matches number order: f100 is first
  // and f119 is the twentieth.
  for (int i = 0; i < 25; ++i) temp.File("f" + std::to_string(100 + i));
  FolderSnapshot after;
  ASSERT_EQ(FolderSnapshot::Take(temp.path(), &after), noErr);
  const auto lines = Lines(before, after);
  // Twenty kept lines plus the "and 5 more." line.
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines.front(), "Added: f100");
  EXPECT_EQ(lines[19], "Added: f119");
  EXPECT_EQ(lines.back(), "and 5 more.");

  // Changes gathered over several checks keep the first twenty in all.
  ContentChangeLog log;
  std::size_t total = 0;
  // The first pass adds 25 and the reversed pass removes 25, so the total is 50. The log keeps the
  // first twenty of all, all of them additions from the first pass, which leaves 30 more.
  for (const auto &[from, to] : {std::pair{&before, &after}, std::pair{&after, &before}}) {
    auto changes = CompareSnapshots(*from, *to, 20, &total);
    log.add(std::move(changes), total);
  }
  EXPECT_EQ(log.total(), 50u);
  EXPECT_EQ(log.lines().back(), "and 30 more.");
}

// A folder large enough that its status reads are shared among threads, taken
// alone, after a snapshot of its own size (the reads start while the folder is
// still being read) and after it grew past the room that snapshot gave: every
// entry is read whatever thread or stage it falls to, with its own size.
TEST(FolderSnapshotTest, ReadsEveryEntryOfALargeFolder) {
  // Each file's size is its number modulo 7, so wrongSizes can check every entry against its own
  // name.
  constexpr int kFiles = 10'000;
  TempFolder temp;
  const auto addFiles = [&temp](int from, int to) {
    for (int i = from; i < to; ++i) temp.File("f" + std::to_string(i), std::string(i % 7, 'x'));
  };
  const auto wrongSizes = [](const FolderSnapshot &snapshot) {
    std::size_t wrong = 0;
    for (const auto &entry : snapshot.entries()) {
      // Drops the leading 'f' to get the file's number.
      const int number = std::stoi(std::string(snapshot.name(entry).substr(1)));
      if (entry.size != static_cast<std::uint64_t>(number % 7)) ++wrong;
    }
    return wrong;
  };
  addFiles(0, kFiles);
  FolderSnapshot before;
  ASSERT_EQ(FolderSnapshot::Take(temp.path(), &before), noErr);
  ASSERT_EQ(before.entries().size(), static_cast<std::size_t>(kFiles));
  EXPECT_EQ(wrongSizes(before), 0u);

  // Changes anywhere in the folder (so in every thread's blocks) are seen.
  for (int i = 0; i < kFiles; i += kFiles / 8) Append(temp / ("f" + std::to_string(i)), "edit");
  unlink((temp / "f1").c_str());
  FolderSnapshot after;
  // Passes the previous snapshot so the arrays are sized from it.
  ASSERT_EQ(FolderSnapshot::Take(temp.path(), &after, &before), noErr);
  std::size_t total = 0;
  CompareSnapshots(before, after, 0, &total);
  EXPECT_EQ(total, 9u);

  // Adds f10000 to f14999. That is 5,000 more, well past the eighth of extra room that the
  // 9,999-entry snapshot gave.
  addFiles(kFiles, kFiles + kFiles / 2);
  FolderSnapshot grown;
  ASSERT_EQ(FolderSnapshot::Take(temp.path(), &grown, &after), noErr);
  EXPECT_EQ(grown.entries().size(), static_cast<std::size_t>(kFiles + kFiles / 2 - 1));
  CompareSnapshots(after, grown, 0, &total);
  EXPECT_EQ(total, static_cast<std::size_t>(kFiles / 2));
  // Each edited file is 4 bytes longer than its number modulo 7, including f0, whose expected size
  // is 0.
  EXPECT_EQ(wrongSizes(grown), 8u);  // the eight files edited above
}

TEST(FolderSnapshotTest, AFolderThatCannotBeReadIsAnError) {
  TempFolder temp;
  FolderSnapshot snapshot;
  // A missing path gives fnfErr, and a plain file in place of a folder gives dirNFErr.
  EXPECT_EQ(FolderSnapshot::Take(temp / "missing", &snapshot), fnfErr);
  EXPECT_EQ(FolderSnapshot::Take(temp.File("file"), &snapshot), dirNFErr);
  // An Entry's fields take 31 bytes, padded to 32 by the 8-byte fields' alignment.
  EXPECT_LE(snapshot.bytesPerEntry(), 64u);
}

}  // namespace
}  // namespace vigil::app
