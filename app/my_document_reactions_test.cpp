/*
 * Tests the reactions a document runs once a check finds its watched folder changed: the beep, the
 * e-mail, revealing the folder, stopping and opening files, then the wording of the message, the
 * desktop notification and the window's history. Each test ticks boxes on a StoredWindow, starts
 * the watch through the Start/Stop button, changes the folder on disk and advances the
 * TestServices virtual loop far enough for one check to finish. Results are read from what the
 * test services record: services.events for each visible action, services.messages for mail and
 * services.shownNotifications for notifications. The fixture removes the session bus, so every
 * reveal ends in an alert.
 */
#include "tests/support/document_test_services.hpp"
#include "app/my_document.hpp"
#include "app/stored_window.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_folder.hpp"

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vigil::app {
namespace {

using Events = std::vector<std::string>;
using testing::ScopedEnvironment;

// Shared setup: a watched folder inside a temp folder, a 10-second interval, a mail address and
// text, and a document wired to the window's outlets.
class ReactionsTest : public ::testing::Test {
 protected:
  // The document is built on services, which is declared before it, so the services exist first.
  // Index 0 of intervalUnits makes the interval 10 seconds. The outlets are connected before
  // windowControllerDidLoadNib so the document can read the fields as it loads.
  ReactionsTest() : document(services) {
    folder = temp.Folder("watched");
    window.folderPath.setStringValue(folder);
    window.interval.setStringValue("10");
    window.intervalUnits.selectItemAtIndex(0);
    window.eMailAddress.setStringValue("ops@example.org");
    window.eMailMessage.setStringValue("Hello");
    document.connectOutlets(window.outlets());
    document.windowControllerDidLoadNib(&window);
    environment.withoutSessionBus();
  }
  // The button toggles the watch; the assertion ends only this helper, so callers rely on its
  // failure being reported.
  void start() {
    document.buttonStartStop(nullptr);
    ASSERT_TRUE(document.isRunning());
  }
  // 10 seconds reach the check and the extra 0.5 reach its second half, where the reactions run.
  void check() { services.loop.advance(10.5); }
  // The subject of each mail, its first line after the user's text, and the notification title.
  std::string folderLine() const { return "The folder " + folder + " has changed."; }

  testing::TempFolder temp;
  std::string folder;
  TestServices services;
  StoredWindow window;
  MyDocument document;
  // No session bus: a reveal fails, and must say why.
  ScopedEnvironment environment;
};

// With every reaction ticked, events come in a fixed order: beep, mail, the reveal's alert (no
// session bus), then file 1 and file 2. The stop reaction waits another half second after the
// second half, and then leaves the status at "Idle" rather than the user's stop text.
TEST_F(ReactionsTest, AllReactionsRunInTheirOrderAndTheWatchStopsHalfASecondLater) {
  const std::string one = temp.File("one.txt"), two = temp.File("two.txt");
  for (auto *box : {&window.beep, &window.sendEMail, &window.revealTarget, &window.stopChecking,
                    &window.openFiles}) {
    box->setState(1);
  }
  window.openFilePath1.setStringValue(one);
  window.openFilePath2.setStringValue(two);
  // Only the paths in openablePaths open without an error in the test services.
  services.openablePaths = {one, two};
  start();
  temp.File("watched/new");
  check();
  EXPECT_EQ(services.events,
            (Events{"beep", "mail to ops@example.org",
                    "alert: The folder \u201c" + folder +
                        "\u201d could not be shown in the file manager. / There is no session message "
                        "bus (D-Bus) to reach a file manager on. / OK",
                    "open " + one, "open " + two}));
  EXPECT_TRUE(document.isRunning());
  services.loop.advance(0.5);
  EXPECT_FALSE(document.isRunning());
  EXPECT_EQ(window.status.stringValue(), "Idle");
  EXPECT_EQ(window.buttonStart.title(), "Start");
}

// The body is the user's text, a blank line, the folder line and one fact per ticked criterion.
// The count case reads 2 because the file from the date case is still there; a missing folder
// leaves only the blank line after the folder line.
TEST_F(ReactionsTest, TheMessageSaysWhatChanged) {
  window.sendEMail.setState(1);
  struct Case {
    const char *what;
    bool count, date;
    std::function<void()> change;
    std::string bodyEnd;
  } const cases[] = {
      {"only the date", false, true, [&] { temp.File("watched/a"); },
       "\n\nIts modification date is different.\n"},
      {"only the count", true, false, [&] { temp.File("watched/b"); }, "\n\nIt now holds 2 items."},
      {"the folder missing", true, true, [&] { std::filesystem::remove_all(folder); }, "\n\n"},
  };
  for (const Case &c : cases) {
    services.messages.clear();
    window.checkItemCount.setState(c.count);
    window.checkModificationDate.setState(c.date);
    start();
    c.change();
    check();
    // Stopping after each case makes the next start take a fresh baseline.
    document.buttonStartStop(nullptr);
    ASSERT_EQ(services.messages.size(), 1u) << c.what;
    const SentMessage &message = services.messages[0];
    EXPECT_EQ(message.to, "ops@example.org");
    EXPECT_EQ(message.subject, folderLine());
    EXPECT_EQ(message.body, "Hello\n\n" + folderLine() + c.bodyEnd) << c.what;
  }
}

// An empty message field still leaves the two line feeds before the folder line. The date box is
// off, so the count line is the only fact.
TEST_F(ReactionsTest, AnEmptyMessageFieldStartsTheBodyWithTheLineFeeds) {
  window.sendEMail.setState(1);
  window.eMailMessage.setStringValue("");
  window.checkModificationDate.setState(0);
  start();
  temp.File("watched/a");
  check();
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].body, "\n\n" + folderLine() + "\n\nIt now holds 1 items.");
}

// A refused mail records the attempt and one alert that quotes mailFailure after a blank line. A
// check with no change sends nothing, so the count stays at 2. A second change adds the same two
// events again (4), and the watch keeps running.
TEST_F(ReactionsTest, ARefusedMessageShowsOneAlertPerChangeAndTheWatchGoesOn) {
  window.sendEMail.setState(1);
  window.beep.setState(0);
  services.mailAccepted = false;
  services.mailFailure = "No sendmail. The mail settings are read from /x/vigil.ini.";
  start();
  const Events alert = {"mail to ops@example.org",
                        "alert: Sending the Email notification failed. / Please check the mail "
                        "settings and the recipient's address.\n\nNo sendmail. The mail settings "
                        "are read from /x/vigil.ini. / OK"};
  temp.File("watched/a");
  check();
  EXPECT_EQ(services.events, alert);
  check();
  EXPECT_EQ(services.events.size(), 2u) << "no change, no message";
  temp.File("watched/b");
  check();
  EXPECT_EQ(services.events.size(), 4u);
  EXPECT_TRUE(document.isRunning());
}

// Empty path fields are skipped without a beep. A path that fails to open still records its "open"
// attempt, followed by a beep and an alert, and then the next path is opened.
TEST_F(ReactionsTest, EachFileThatCannotBeOpenedBeeps) {
  window.openFiles.setState(1);
  start();
  temp.File("watched/a");
  check();
  EXPECT_TRUE(services.events.empty()) << "both paths empty: nothing opened, no beep";

  const std::string good = temp.File("good.txt");
  services.openablePaths = {good};
  window.openFilePath1.setStringValue(temp / "nothing-here");
  window.openFilePath2.setStringValue(good);
  temp.File("watched/b");
  check();
  EXPECT_EQ(services.events,
            (Events{"open " + (temp / "nothing-here"), "beep",
                    "alert: The file \u201c" + (temp / "nothing-here") +
                        "\u201d could not be opened. / There is no file at that path. / OK",
                    "open " + good}));
}

// The second message, about the missing folder, ends right after the folder line, so the count and
// date facts from the first change are not carried over.
TEST_F(ReactionsTest, FlagsAreClearedSoTheNextChangeIsReportedAlone) {
  window.sendEMail.setState(1);
  start();
  temp.File("watched/a");
  check();
  std::filesystem::remove_all(folder);
  check();
  ASSERT_EQ(services.messages.size(), 2u);
  EXPECT_EQ(services.messages[1].body, "Hello\n\n" + folderLine() + "\n\n");
}

// The notification names the folder and the facts of the e-mail; the next one
// replaces it; its action reveals the folder; without a notification service
// the watch goes on.
TEST_F(ReactionsTest, TheNotificationSaysWhatChangedAndReplacesTheLastOne) {
  // Contents are checked and the date is off, so the body holds the count and the name of the
  // added file.
  window.showNotification.setState(1);
  window.checkContents.setState(1);
  window.checkModificationDate.setState(0);
  start();
  temp.File("watched/new.txt");
  check();
  ASSERT_EQ(services.shownNotifications.size(), 1u);
  const ShownNotification &first = services.shownNotifications[0];
  EXPECT_EQ(first.title, folderLine());
  EXPECT_EQ(first.body, "It now holds 1 items.\n\nAdded: new.txt");
  // The first notification replaces nothing (0); the second carries 1, so each new one takes the
  // place of the one before.
  EXPECT_EQ(first.replacing, 0u);

  std::filesystem::remove(temp / "watched/new.txt");
  check();
  ASSERT_EQ(services.shownNotifications.size(), 2u);
  EXPECT_EQ(services.shownNotifications[1].replacing, 1u) << "one notification per document";
  EXPECT_EQ(services.shownNotifications[1].body, "It now holds 0 items.\n\nRemoved: new.txt");

  services.events.clear();
  // Invoking the stored action reveals the folder, which fails here with the reveal alert.
  services.shownNotifications[1].action();
  ASSERT_EQ(services.events.size(), 1u);
  EXPECT_TRUE(services.events[0].starts_with("alert: The folder \u201c" + folder + "\u201d could not be shown"))
      << "the action reveals the folder (here without a file manager)";

  // Without a notification service the failure is written to stderr with the "vigil: " prefix, and
  // the watch goes on.
  services.notificationService = false;
  std::filesystem::remove_all(folder);
  ::testing::internal::CaptureStderr();
  check();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "vigil: The notification could not be shown: No notification service is running on the "
                  "session bus.\n");
  EXPECT_TRUE(document.isRunning());
}

// The window's history: the start, the change with what changed, the failed
// reaction and the stop, under the time of the last change.
TEST_F(ReactionsTest, TheHistoryTellsWhatHappened) {
  // The refused mail and the stop reaction both leave history lines. The status line is not
  // touched by the stop reaction.
  window.sendEMail.setState(1);
  window.stopChecking.setState(1);
  window.checkContents.setState(1);
  window.checkModificationDate.setState(0);
  services.mailAccepted = false;
  services.mailFailure = "The server said no.";
  start();
  temp.File("watched/report.pdf");
  check();
  services.loop.advance(0.5);
  ASSERT_FALSE(document.isRunning());
  EXPECT_EQ(window.status.stringValue(), "Idle") << "the status line stays as it was";
  // A clock time as two-digit hours, minutes and seconds. The history's first line repeats the
  // last stop, and each line below it starts with the time and two spaces.
  const std::string time = "[0-9][0-9]:[0-9][0-9]:[0-9][0-9]";
  EXPECT_TRUE(std::regex_match(
      window.history.stringValue(),
      std::regex("Stopped after a change at " + time + "\n" + time + "  Started watching " + folder +
                 "\\.\n" + time + "  Changed: It now holds 1 items\\. Added: report\\.pdf\n" + time +
                 "  Sending the Email notification failed\\. The server said no\\.\n" + time +
                 "  Stopped after a change at " + time + "\\.")))
      << window.history.stringValue();
  // The history keeps the time of the last change for that header line.
  ASSERT_TRUE(document.history().lastChangeTime());
}

}  // namespace
}  // namespace vigil::app
