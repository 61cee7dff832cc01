/*
 * Tests MyDocument's watch cycle against a StoredWindow and TestServices: reading the interval,
 * refusing bad folders and intervals, the countdown, the check split into two halves half a second
 * apart, and the item-count, modification-date and contents criteria with the ChangeReport each
 * change yields. Each test sets window fields, starts with the Start/Stop button and moves the
 * virtual run loop on, mostly through runChecks. Reports reach the fixture's reports vector
 * through onChangeDetected. Tests that mount a tmpfs or act as another user skip without root, and
 * several pin the folder's times with utimes so that same-second edits and edits that keep the
 * date can be staged.
 */
#include "app/my_document.hpp"

#include "tests/support/document_test_services.hpp"
#include "app/stored_window.hpp"
#include "platform/desktop/virtual_run_loop.hpp"
#include "platform/xdg/xdg_directories.hpp"
#include "tests/support/real_world_names.hpp"
#include "tests/support/scoped_effective_user.hpp"
#include "tests/support/scoped_tmpfs.hpp"
#include "tests/support/temp_folder.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vigil::app {
namespace {

using desktop::OpenPanel;
using testing::TempFolder;

// The document is held by unique_ptr so a test can destroy it while timers are still pending.
class MyDocumentTest : public ::testing::Test {
 protected:
  // The count and date criteria are on for every test unless the test turns them off. The report
  // callback is registered before the window loads, so a watch that starts on load reports too.
  MyDocumentTest() {
    folder = temp.Folder("watched");
    window.folderPath.setStringValue(folder);
    window.interval.setStringValue("10");
    window.intervalUnits.selectItemAtIndex(0);
    window.checkItemCount.setState(1);
    window.checkModificationDate.setState(1);
    document = std::make_unique<MyDocument>(services);
    document->connectOutlets(window.outlets());
    document->onChangeDetected([this](const ChangeReport &report) { reports.push_back(report); });
    document->windowControllerDidLoadNib(&window);
  }

  void start() {
    document->buttonStartStop(nullptr);
    ASSERT_TRUE(document->isRunning()) << status();
  }
  // Runs virtual time forward by whole checks: the check fires at the interval
  // and its second half half a second later.
  void runChecks(int checks, double interval = 10) { services.loop.advance(checks * interval + 0.5); }
  std::string status() const { return window.status.stringValue(); }
  std::string button() const { return window.buttonStart.title(); }

  TempFolder temp;
  std::string folder;
  TestServices services;
  StoredWindow window;
  std::unique_ptr<MyDocument> document;
  std::vector<ChangeReport> reports;
};

// Unit indexes 0, 1 and 2 multiply by 1, 60 and 3600, and index 7 gives the same 7200 for "2" as
// index 2. A text that yields less than 1 becomes 1 and the field is rewritten to "1", so "0.5"
// minutes is 60 seconds while "1.5" minutes is 90.
TEST_F(MyDocumentTest, IntervalTextsAndUnits) {
  struct Case {
    const char *text;
    int unit;
    double seconds;
    const char *fieldAfter;
  } const cases[] = {
      {"0", 0, 1, "1"},        {"-3", 1, 60, "1"},      {"word", 2, 3600, "1"}, {"", 0, 1, "1"},
      {"1", 0, 1, "1"},        {"0.5", 1, 60, "1"},     {"1.5", 1, 90, "1.5"},  {"2", 2, 7200, "2"},
      {"2", 7, 7200, "2"},     {"45", 0, 45, "45"},
  };
  for (const Case &c : cases) {
    window.interval.setStringValue(c.text);
    window.intervalUnits.selectItemAtIndex(c.unit);
    EXPECT_EQ(document->getTimeIntervalInSeconds(), c.seconds) << c.text << " unit " << c.unit;
    EXPECT_EQ(window.interval.stringValue(), c.fieldAfter) << c.text;
  }
}

// A plain file, a missing path and an empty path are all refused. The button is reset to "Start"
// whatever its title was, and 30 seconds later the status is unchanged, so no timer was left
// running.
TEST_F(MyDocumentTest, StartIsRefusedWithoutAFolder) {
  const std::string file = temp.File("plain.txt");
  for (const std::string &path : {file, temp / "missing", std::string()}) {
    window.folderPath.setStringValue(path);
    window.buttonStart.setTitle("whatever");
    document->buttonStartStop(nullptr);
    EXPECT_FALSE(document->isRunning()) << path;
    EXPECT_EQ(button(), "Start");
    EXPECT_EQ(status(), "Target is not valid or not a folder.");
    services.loop.advance(30);
    EXPECT_EQ(status(), "Target is not valid or not a folder.") << "no timer runs";
  }
}

// The countdown is in whole seconds: after 1 s it shows 9, and at 9.9 s it shows 1. At 10 s the
// check starts and the progress indicator animates. The status does not change until 10.5 s, when
// the second half resets the countdown to 10 and stops the indicator.
TEST_F(MyDocumentTest, StartShowsTheIntervalThenCountsDownAndChecksInTwoHalves) {
  start();
  EXPECT_EQ(button(), "Stop");
  EXPECT_EQ(status(), "Next check in 10 seconds.");
  services.loop.advance(1.0);
  EXPECT_EQ(status(), "Next check in 9 seconds.");
  services.loop.advance(8.9);
  EXPECT_EQ(status(), "Next check in 1 seconds.");
  services.loop.advance(0.1);  // the check timer fires
  EXPECT_EQ(status(), "Checking for target changes\u2026");
  EXPECT_TRUE(window.progress.isAnimating());
  services.loop.advance(0.49);
  EXPECT_EQ(status(), "Checking for target changes\u2026") << "no countdown during a check";
  services.loop.advance(0.01);  // the second half
  EXPECT_EQ(status(), "Next check in 10 seconds.");
  EXPECT_FALSE(window.progress.isAnimating());
  EXPECT_TRUE(reports.empty());
  EXPECT_GT(window.buttonStart.redrawRequests(), 0);
}

// After a stop, three intervals with a new file produce no report and no status change.
TEST_F(MyDocumentTest, StopByTheUserLeavesNoTimer) {
  start();
  document->buttonStartStop(&window);
  EXPECT_FALSE(document->isRunning());
  EXPECT_EQ(button(), "Start");
  EXPECT_EQ(status(), "Stopped by user.");
  temp.File("watched/new");
  runChecks(3);
  EXPECT_EQ(status(), "Stopped by user.");
  EXPECT_TRUE(reports.empty());
}

// Each check is compared with the one before it, so the file is reported once. A subfolder counts
// as one item however many files it holds, and removing a file inside it changes neither the count
// nor the watched folder's date.
TEST_F(MyDocumentTest, SeesANewFileOnceAndReportsTheCount) {
  start();
  temp.File("watched/one");
  runChecks(1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].itemCountChanged);
  EXPECT_EQ(reports[0].itemCount, 1);
  EXPECT_TRUE(reports[0].modificationDateChanged);
  EXPECT_FALSE(reports[0].folderMissing);
  runChecks(1);
  EXPECT_EQ(reports.size(), 1u) << "compared with the previous check, not the start";
  temp.File("watched/sub/deeper");  // a subfolder is one more item
  temp.File("watched/sub/deepest");
  runChecks(1);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1].itemCount, 2);
  std::filesystem::remove(temp / "watched/sub/deepest");
  runChecks(1);
  EXPECT_EQ(reports.size(), 2u) << "inside a subfolder changes nothing here";
}

// Whatever its name, a folder is found at every check and its changes are seen.
TEST_F(MyDocumentTest, FoldersOfEveryNameAreWatched) {
  window.checkModificationDate.setState(0);
  for (const std::string &name : testing::RealWorldNames()) {
    const std::string watched = temp.Folder("names/" + name);
    window.folderPath.setStringValue(watched);
    reports.clear();
    start();
    runChecks(1);
    EXPECT_TRUE(reports.empty()) << name << ": a folder that is there has not changed";
    temp.File("names/" + name + "/new");
    runChecks(1);
    ASSERT_EQ(reports.size(), 1u) << name;
    EXPECT_FALSE(reports[0].folderMissing) << name;
    EXPECT_EQ(reports[0].itemCount, 1) << name;
    document->buttonStartStop(nullptr);
  }
}

// A mount point is the root of its volume: found through its own triple,
// counted and dated; once unmounted, the folder underneath is not it.
TEST_F(MyDocumentTest, AMountPointIsWatchedUntilItsVolumeGoes) {
  const std::string mountPoint = temp.Folder("volume");
  testing::ScopedTmpfs volume(mountPoint);
  if (!volume.mounted()) GTEST_SKIP() << "mounting a file system needs root";
  window.folderPath.setStringValue(mountPoint);
  start();
  EXPECT_EQ(status(), "Next check in 10 seconds.");
  runChecks(1);
  EXPECT_TRUE(reports.empty());
  temp.File("volume/new");
  runChecks(1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].itemCount, 1);
  EXPECT_TRUE(reports[0].modificationDateChanged);

  volume.unmount();
  runChecks(2);
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_TRUE(reports[1].folderMissing);
  EXPECT_TRUE(reports[2].folderMissing);
}

// A count that cannot be read changes no answer but is shown: once in the line
// that ends the check, and in the countdown while it lasts.
TEST_F(MyDocumentTest, AQueryThatFailsIsShownOnce) {
  // Mode 0311 lets other users enter the folder but not list it, so counting fails while its date
  // can still be read.
  std::filesystem::permissions(temp.path(), std::filesystem::perms(0755));
  std::filesystem::permissions(folder, std::filesystem::perms(0311));  // no listing for others
  std::vector<std::string> lines;
  // Updates marked passing, such as the countdown ticks, are left out, so lines holds only the
  // lines that start, begin or end a check.
  window.status.onUpdate([&](const std::string &text, bool passing) {
    if (!passing) lines.push_back(text);
  });
  std::string countdown;
  {
    // The watch runs as another user only inside this block, and the scope ends after the two
    // checks.
    testing::ScopedEffectiveUser nobody;
    if (!nobody.active()) GTEST_SKIP() << "acting as another user needs root";
    start();
    services.loop.advance(1);
    countdown = status();
    runChecks(2);
  }
  // The problem text prefixes the first line and the countdown that follows it, but not the lines
  // that end later checks, and no report is made.
  const std::string problem = "The item count cannot be read (error -5000). ";
  EXPECT_EQ(countdown, problem + "Next check in 9 seconds.");
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], problem + "Next check in 10 seconds.");
  EXPECT_EQ(lines[1], "Checking for target changes\u2026");
  EXPECT_EQ(lines[2], "Next check in 10 seconds.") << "shown once";
  EXPECT_EQ(lines[4], "Next check in 10 seconds.");
  EXPECT_TRUE(reports.empty()) << "the answer is not changed";
  std::filesystem::permissions(folder, std::filesystem::perms(0755));
}

// With the count off, a file added and removed leaves only the folder's date as a sign.
TEST_F(MyDocumentTest, AddAndRemoveWithinTheSameSecondIsSeenByTheDateOnly) {
  window.checkItemCount.setState(0);
  // The folder's time is set to a whole second, so the change below happens in
  // the same second as far as one-second dates can tell.
  const timeval times[2] = {{1'700'000'000, 0}, {1'700'000'000, 0}};
  ASSERT_EQ(utimes(folder.c_str(), times), 0);
  start();
  temp.File("watched/blink");
  std::filesystem::remove(temp / "watched/blink");
  // The second timeval is the modification time: the same second plus 400000 microseconds. The
  // date criterion still reports this, so it compares finer than whole seconds.
  const timeval sameSecond[2] = {{1'700'000'000, 0}, {1'700'000'000, 400'000}};
  ASSERT_EQ(utimes(folder.c_str(), sameSecond), 0);
  runChecks(1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].modificationDateChanged);
  EXPECT_FALSE(reports[0].itemCountChanged);
}

// Edits that keep the item count and (as on NFS, where folder dates may stay)
// the folder's date: only the contents criterion sees them, and names them.
TEST_F(MyDocumentTest, TheContentsCriterionSeesEditsRenamesAndReplacements) {
  const timeval folderTimes[2] = {{1'700'000'000, 0}, {1'700'000'000, 0}};
  struct Step {
    const char *what;
    std::function<void()> change;
    const char *line;
  } const steps[] = {
      {"edit in place", [&] { std::ofstream(temp / "watched/a.txt", std::ios::app) << "more"; },
       "Modified: a.txt"},
      {"rename", [&] { std::filesystem::rename(temp / "watched/a.txt", temp / "watched/b.txt"); },
       "Renamed: a.txt \u2192 b.txt"},
      {"replace",
       [&] {
         temp.File("watched/b.tmp", "new");
         std::filesystem::rename(temp / "watched/b.tmp", temp / "watched/b.txt");
       },
       "Replaced: b.txt"},
  };
  for (const int contents : {0, 1}) {
    std::filesystem::remove_all(temp / "watched/a.txt");
    std::filesystem::remove_all(temp / "watched/b.txt");
    temp.File("watched/a.txt", "one");
    // The mail settings are reset on each pass so that messages holds only this pass's mail.
    window.checkContents.setState(contents);
    services.messages.clear();
    window.sendEMail.setState(1);
    window.eMailAddress.setStringValue("me@example.org");
    ASSERT_EQ(utimes(folder.c_str(), folderTimes), 0);
    start();
    for (const Step &step : steps) {
      reports.clear();
      step.change();
      ASSERT_EQ(utimes(folder.c_str(), folderTimes), 0);
      runChecks(1);
      if (contents == 0) {
        EXPECT_TRUE(reports.empty()) << step.what << " is missed by count and date";
        continue;
      }
      ASSERT_EQ(reports.size(), 1u) << step.what;
      EXPECT_FALSE(reports[0].folderMissing);
      EXPECT_EQ(reports[0].contentChanges, std::vector<std::string>{step.line}) << step.what;
      ASSERT_FALSE(services.messages.empty());
      EXPECT_TRUE(services.messages.back().body.ends_with("\n\n" + std::string(step.line) + "\n"))
          << services.messages.back().body;
    }
    document->buttonStartStop(nullptr);
  }
}

// A write through a memory map moves the file's time but sends no change
// notice until the file is unmapped: the contents criterion still reads the
// whole folder every 30 seconds.
TEST_F(MyDocumentTest, TheContentsCriterionSeesAWriteThroughAMemoryMap) {
  // The mapping is made before the check, and the descriptor is closed at once, so the close's
  // notice is taken by the first check.
  const std::string file = temp.File("watched/mapped", "one");
  window.checkContents.setState(1);
  start();
  const int fd = open(file.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  void *map = mmap(nullptr, 3, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  ASSERT_NE(map, MAP_FAILED);
  runChecks(1);  // takes the notice of the close, before the write
  struct stat before {};
  ASSERT_EQ(stat(file.c_str(), &before), 0);
  usleep(20'000);
  static_cast<char *>(map)[0] = 'O';
  ASSERT_EQ(msync(map, 3, MS_SYNC), 0);
  struct stat after {};
  ASSERT_EQ(stat(file.c_str(), &after), 0);
  // If the file system keeps the file's time after the write, the test has nothing to show and
  // skips.
  if (after.st_mtim.tv_sec == before.st_mtim.tv_sec && after.st_mtim.tv_nsec == before.st_mtim.tv_nsec) {
    munmap(map, 3);
    GTEST_SKIP() << "this file system keeps the time of a file written through a map";
  }
  // Three checks cover the 30 seconds. The map is released only afterwards, so the report cannot
  // come from an unmap notice.
  runChecks(3);
  munmap(map, 3);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].contentChanges, std::vector<std::string>{"Modified: mapped"});
}

// Files that keep arriving give one reaction, once the folder has stayed
// unchanged for the quiet period, naming everything that came.
TEST_F(MyDocumentTest, TheQuietPeriodHoldsTheReactionUntilTheFolderSettles) {
  // Quiet period 15 seconds. Files arrive at three checks in a row; at the fourth check the folder
  // has been quiet for 10 s and nothing happens yet. At the fifth check (20 s quiet, past 15) one
  // report names all three files and a single beep runs.
  window.quietPeriod.setStringValue("15");
  window.checkContents.setState(1);
  window.beep.setState(1);
  start();
  for (const char *name : {"one", "two", "three"}) {
    temp.File(std::string("watched/") + name);
    runChecks(1);
  }
  runChecks(1);  // ten seconds quiet: not yet
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(services.events.empty());
  runChecks(1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].itemCountChanged);
  EXPECT_EQ(reports[0].itemCount, 3);
  EXPECT_EQ(reports[0].contentChanges,
            (std::vector<std::string>{"Added: one", "Added: two", "Added: three"}));
  EXPECT_EQ(services.events, std::vector<std::string>{"beep"});
  runChecks(3);
  EXPECT_EQ(reports.size(), 1u) << "one reaction for the whole copy";
}

// With both criteria off, an existing folder is never reported, even after a file is added.
TEST_F(MyDocumentTest, BothCriteriaOffNeverReportsAnExistingFolder) {
  window.checkItemCount.setState(0);
  window.checkModificationDate.setState(0);
  start();
  temp.File("watched/a");
  runChecks(2);
  EXPECT_TRUE(reports.empty());
}

// A file added while both criteria are off is not reported; once the count criterion is on, the
// next check compares with the count taken at start (0) and reports 1.
TEST_F(MyDocumentTest, ACriterionTurnedOnComparesWithTheStartsBaseline) {
  window.checkItemCount.setState(0);
  window.checkModificationDate.setState(0);
  start();
  temp.File("watched/a");
  runChecks(1);
  EXPECT_TRUE(reports.empty());
  window.checkItemCount.setState(1);
  runChecks(1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].itemCount, 1);
}

// Deleting the folder, replacing it with a file and renaming it each yield a missing-folder report
// at every one of three checks. Each case first recreates the folder and clears "elsewhere" so the
// next start finds a folder.
TEST_F(MyDocumentTest, AMissingFolderIsAChangeAtEveryCheck) {
  struct Case {
    const char *what;
    std::function<void()> change;
  } const cases[] = {
      {"deleted", [&] { std::filesystem::remove_all(folder); }},
      {"replaced by a file", [&] {
         std::filesystem::remove_all(folder);
         temp.File("watched", "now a file");
       }},
      {"renamed", [&] { std::filesystem::rename(folder, temp / "elsewhere"); }},
  };
  for (const Case &c : cases) {
    reports.clear();
    std::filesystem::remove_all(temp / "elsewhere");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    start();
    c.change();
    runChecks(3);
    ASSERT_EQ(reports.size(), 3u) << c.what;
    EXPECT_TRUE(reports[2].folderMissing) << c.what;
    document->buttonStartStop(nullptr);
  }
}

// The new 3-second interval is used only after the check at 10 s: the next check comes 3 s after
// the half at 10.5, that is at 13.5, so the status at 13.4 is not "checking" and at 13.6 it is.
TEST_F(MyDocumentTest, AnIntervalChangedWhileWaitingTakesEffectAfterTheNextCheck) {
  start();
  window.interval.setStringValue("3");
  services.loop.advance(9.9);
  EXPECT_EQ(status(), "Next check in 1 seconds.") << "the old schedule still runs";
  services.loop.advance(0.6);  // the check at 10 and its half at 10.5
  EXPECT_EQ(status(), "Next check in 3 seconds.");
  services.loop.advance(2.9);
  EXPECT_NE(status(), "Checking for target changes\u2026");
  services.loop.advance(0.2);  // 3 seconds after the half
  EXPECT_EQ(status(), "Checking for target changes\u2026");
}

// The reaction's stop comes 0.5 s after the second half and leaves the status at "Idle", not
// "Stopped by user.".
TEST_F(MyDocumentTest, TheStopReactionStopsHalfASecondLaterAsTheDocument) {
  window.stopChecking.setState(1);
  start();
  temp.File("watched/a");
  runChecks(1);
  EXPECT_TRUE(document->isRunning());
  services.loop.advance(0.5);
  EXPECT_FALSE(document->isRunning());
  EXPECT_EQ(button(), "Start");
  EXPECT_EQ(status(), "Idle");
}

// The user stops between the two halves, so the pending second half must neither report nor
// animate. Then a delayed stop left by a seen change comes after a user stop and must leave the
// watch stopped.
TEST_F(MyDocumentTest, LateHalvesAndLateStopsDoNothingOnceStopped) {
  window.stopChecking.setState(1);
  start();
  temp.File("watched/a");
  services.loop.advance(10.0);  // first half only
  EXPECT_TRUE(window.progress.isAnimating());
  document->buttonStartStop(nullptr);
  EXPECT_FALSE(window.progress.isAnimating()) << "the stop ends the busy indicator of its check";
  services.loop.advance(0.5);  // the second half arrives after the stop
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(status(), "Stopped by user.");
  EXPECT_FALSE(window.progress.isAnimating());

  start();
  temp.File("watched/b");
  runChecks(1);  // change seen: a delayed stop is pending
  document->buttonStartStop(nullptr);
  services.loop.advance(0.5);
  EXPECT_FALSE(document->isRunning()) << "the delayed stop must not start it again";
  EXPECT_EQ(status(), "Stopped by user.");
}

// The loop is held up for 4 s past the due check. The late check runs once, and the countdown then
// starts again from the full 10 seconds, not from what remained.
TEST_F(MyDocumentTest, ALateCheckRunsOnceAndTheCountdownRestartsFromTheInterval) {
  start();
  services.loop.advance(9.9);
  services.loop.stall(4.0);  // the run loop was held up
  services.loop.advance(0.0);  // the late check fires
  services.loop.advance(0.5);
  EXPECT_EQ(status(), "Next check in 10 seconds.");
}

// Both texts give intervals above the stated 1000000000-second limit, so Start is refused with a
// message and nothing runs for 100 seconds.
TEST_F(MyDocumentTest, AnIntervalTheRunLoopCannotKeepIsRefusedWithAMessage) {
  const std::string tooLong = "The check interval is too long: the longest is 1000000000 seconds.";
  for (const char *interval : {"1e999", "99999999999"}) {
    window.interval.setStringValue(interval);
    document->buttonStartStop(nullptr);
    EXPECT_FALSE(document->isRunning());
    EXPECT_EQ(button(), "Start") << "state 2 leaves the button as it was";
    EXPECT_EQ(status(), tooLong);
    services.loop.advance(100);
    EXPECT_TRUE(reports.empty());
  }

  // Typed while a watch runs: the next check ends the watch and says why.
  window.interval.setStringValue("10");
  start();
  window.interval.setStringValue("99999999999");
  // A too-long interval typed during a watch is read at the next check, which ends the watch,
  // stops the indicator and resets the button.
  runChecks(1);
  EXPECT_FALSE(document->isRunning());
  EXPECT_FALSE(window.progress.isAnimating());
  EXPECT_EQ(button(), "Start");
  EXPECT_EQ(status(), tooLong);
  window.interval.setStringValue("10");
  start();  // and Start works again once the interval is one the loop keeps
}

// A second document whose window has startWhenOpened ticked starts as it loads. The file that
// already exists is part of its baseline, so its first check 5.5 s later reports nothing. It
// shares the fixture's loop.
TEST_F(MyDocumentTest, StartWhenOpenedTakesTheBaselineAtOpening) {
  StoredWindow second;
  second.folderPath.setStringValue(folder);
  second.interval.setStringValue("5");
  second.checkItemCount.setState(1);
  second.startWhenOpened.setState(1);
  temp.File("watched/existing");
  MyDocument opened(services);
  std::vector<ChangeReport> seen;
  opened.onChangeDetected([&](const ChangeReport &report) { seen.push_back(report); });
  opened.connectOutlets(second.outlets());
  opened.windowControllerDidLoadNib(&second);
  EXPECT_TRUE(opened.isRunning());
  runChecks(1, 5);
  EXPECT_TRUE(seen.empty()) << "the file present at opening is the baseline";
}

// The document is destroyed while a second half is pending; 60 seconds later its callback has
// still produced nothing.
TEST_F(MyDocumentTest, ClosingADocumentEndsItsWatch) {
  window.stopChecking.setState(1);
  start();
  temp.File("watched/a");
  services.loop.advance(10.0);  // a second half is pending
  document.reset();
  services.loop.advance(60);  // nothing may reach the closed document
  EXPECT_TRUE(reports.empty());
}

// The panel must pick a single folder, opened in the home directory as a sheet on the window.
// Cancel leaves the path as it was; OK takes the first of the chosen paths.
TEST_F(MyDocumentTest, TheFolderChooserSetsThePathOnlyOnOK) {
  document->buttonChooseFolder(nullptr);
  ScriptedPanel *panel = services.lastPanel;
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->multiple);
  EXPECT_FALSE(panel->packages);
  EXPECT_TRUE(panel->directories);
  EXPECT_FALSE(panel->files);
  EXPECT_EQ(panel->title, "Choose a Folder to Watch");
  EXPECT_EQ(panel->openedIn, desktop::xdg::HomeDirectory());
  EXPECT_EQ(panel->sheetWindow, &window);
  panel->chosen = {"/chosen/one", "/chosen/two"};
  panel->end(*panel, OpenPanel::kCancelButton);
  EXPECT_EQ(window.folderPath.stringValue(), folder);
  panel->end(*panel, OpenPanel::kOKButton);
  EXPECT_EQ(window.folderPath.stringValue(), "/chosen/one");
}

}  // namespace
}  // namespace vigil::app
