/*
 * Tests the command line of the display-less modes and the status printer. Parsed options are
 * applied to a default StoredWindow to check the values they set. Bad arguments must fail with a
 * message that names them, relative paths must be resolved, and --show must print a fixed JSON
 * text. StatusPrinter output is captured in memory to compare terminal and log output, and
 * LineForState is checked for each display state.
 */
#include "app/document_settings.hpp"
#include "app/headless/headless_options.hpp"
#include "app/headless/status_printer.hpp"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vigil::app {
namespace {

using Mode = HeadlessCommand::Mode;

// The window a command's settings make of the layout's values.
StoredWindow Applied(const HeadlessCommand &command) {
  // A default StoredWindow holds the layout's values, and the edits run in command-line order on
  // top of them.
  StoredWindow window;
  for (const WindowEdit &edit : command.edits) edit(window);
  return window;
}

TEST(HeadlessOptions, SettingsBecomeTheWindowsValues) {
  std::string error;
  // Every option is given, and --open twice fills both file paths.
  const auto command = ParseHeadlessArguments(
      Mode::kSave,
      {"doc.vigil", "--folder", "/srv/in", "--interval", "2.5", "--unit", "hours", "--no-count",
       "--beep", "--email", "me@example.org", "--message", "hi", "--reveal", "--stop", "--open",
       "/a", "--open", "/b", "--start-when-opened", "--contents", "--quiet", "30"},
      &error);
  ASSERT_TRUE(command) << error;
  EXPECT_EQ(command->documents, std::vector<std::string>{"doc.vigil"});
  const StoredWindow window = Applied(*command);
  EXPECT_EQ(window.folderPath.stringValue(), "/srv/in");
  EXPECT_EQ(window.interval.stringValue(), "2.5");
  // "hours" is the third unit, index 2.
  EXPECT_EQ(window.intervalUnits.indexOfSelectedItem(), 2);
  EXPECT_EQ(window.checkItemCount.state(), 0);
  EXPECT_EQ(window.checkModificationDate.state(), 1) << "the layout's value stays";
  EXPECT_EQ(window.beep.state(), 1);
  EXPECT_EQ(window.sendEMail.state(), 1);
  EXPECT_EQ(window.eMailAddress.stringValue(), "me@example.org");
  EXPECT_EQ(window.eMailMessage.stringValue(), "hi");
  EXPECT_EQ(window.revealTarget.state(), 1);
  EXPECT_EQ(window.stopChecking.state(), 1);
  EXPECT_EQ(window.openFiles.state(), 1);
  EXPECT_EQ(window.openFilePath1.stringValue(), "/a");
  EXPECT_EQ(window.openFilePath2.stringValue(), "/b");
  EXPECT_EQ(window.startWhenOpened.state(), 1);
  EXPECT_EQ(window.checkContents.state(), 1);
  EXPECT_EQ(window.quietPeriod.stringValue(), "30");

  // The --no- forms are applied to a window with both switches on, to show that they clear them.
  const auto off = ParseHeadlessArguments(Mode::kSave, {"d", "--no-email", "--no-open"}, &error);
  ASSERT_TRUE(off);
  StoredWindow on;
  on.sendEMail.setState(1);
  on.openFiles.setState(1);
  for (const WindowEdit &edit : off->edits) edit(on);
  EXPECT_EQ(on.sendEMail.state(), 0);
  EXPECT_EQ(on.openFiles.state(), 0);
}

TEST(HeadlessOptions, FaultsNameTheArgument) {
  struct Case {
    Mode mode;
    std::vector<std::string> arguments;
    const char *named;
  } const cases[] = {
      {Mode::kRun, {"--folder"}, "--folder"},
      {Mode::kRun, {"--folder", "x", "--interval", "0"}, "--interval"},
      {Mode::kRun, {"--folder", "x", "--interval", "10s"}, "10s"},
      {Mode::kRun, {"--folder", "x", "--interval", "-1"}, "-1"},
      {Mode::kRun, {"--folder", "x", "--unit", "days"}, "days"},
      {Mode::kRun, {"--folder", "x", "--quiet", "-5"}, "--quiet"},
      {Mode::kRun, {"--folder", "x", "--quiet"}, "--quiet"},
      {Mode::kRun, {"--folder", "x", "--frobnicate"}, "--frobnicate"},
      {Mode::kRun, {"--count"}, "--folder"},
      {Mode::kRun, {"--folder", "x", "--open", "a", "--open", "b", "--open", "c"}, "--open"},
      {Mode::kShow, {}, "--show"},
      {Mode::kShow, {"a.vigil", "--beep"}, "--show"},
      {Mode::kSave, {"a.vigil", "b.vigil"}, "--save"},
  };
  // For a mode fault, the text looked for is the mode's option or --folder, both of which the mode
  // messages contain.
  for (const Case &c : cases) {
    std::string error;
    EXPECT_FALSE(ParseHeadlessArguments(c.mode, c.arguments, &error));
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
}

TEST(HeadlessOptions, RelativePathsBecomeAbsoluteAgainstTheCurrentFolder) {
  std::string error;
  const auto command = ParseHeadlessArguments(
      Mode::kSave, {"d", "--folder", "Inbox/./new", "--open", "../notes.txt", "--open", "/abs"}, &error);
  ASSERT_TRUE(command) << error;
  const StoredWindow window = Applied(*command);
  const std::filesystem::path here = std::filesystem::current_path();
  // "Inbox/./new" comes back normalised, with the "." removed.
  EXPECT_EQ(window.folderPath.stringValue(), (here / "Inbox/new").string());
  EXPECT_EQ(window.openFilePath1.stringValue(), (here.parent_path() / "notes.txt").string());
  EXPECT_EQ(window.openFilePath2.stringValue(), "/abs");
  EXPECT_EQ(AbsolutePath(""), "") << "no folder stays none";
}

TEST(HeadlessOptions, SettingsAreShownUnderTheOptionsNames) {
  StoredWindow window;
  window.folderPath.setStringValue("/srv/in");
  window.intervalUnits.selectItemAtIndex(5);  // any item past minutes is hours
  window.beep.setState(1);
  // contents, quiet and notify are missing from the expected text, so these settings hold no value
  // for them; interval shows "1" from the layout.
  const std::string json = SettingsAsJson(SettingsByOptionName(SettingsFromControls(window.outlets())));
  EXPECT_EQ(json,
            "{\n  \"folder\": \"/srv/in\",\n  \"interval\": \"1\",\n  \"unit\": \"hours\",\n"
            "  \"count\": 1,\n  \"moddate\": 1,\n  \"beep\": 1,\n  \"email\": 0,\n"
            "  \"email-address\": \"\",\n  \"message\": \"\",\n  \"reveal\": 0,\n  \"stop\": 0,\n"
            "  \"open\": 0,\n  \"open-file-1\": \"\",\n  \"open-file-2\": \"\",\n"
            "  \"start-when-opened\": 0\n}\n");
}

// What a printer prints, with each line's time stamp.
std::string Printed(bool terminal, const std::function<void(StatusPrinter &)> &print) {
  char *buffer = nullptr;
  size_t size = 0;
  // open_memstream gives buffer and size valid values only after fflush or fclose. That is why the
  // printer is finished and the stream closed before the text is copied, and the buffer is then
  // released with free.
  std::FILE *out = open_memstream(&buffer, &size);
  StatusPrinter printer(out, terminal, "");
  print(printer);
  printer.finish();
  std::fclose(out);
  std::string text(buffer, size);
  free(buffer);
  return text;
}

TEST(StatusPrinter, CountdownInPlaceOnATerminalOnlyAndChangesDescribed) {
  for (bool terminal : {true, false}) {
    const std::string text = Printed(terminal, [](StatusPrinter &printer) {
      printer.countdown("Next check in 9 seconds.");
      printer.change({"/w", true, 3, true, false});
    });
    // The countdown appears only on a terminal, while the change description appears in both
    // outputs.
    EXPECT_EQ(text.find("9 seconds") != std::string::npos, terminal) << text;
    EXPECT_NE(text.find("Change in /w: it now holds 3 items; its modification date changed."),
              std::string::npos)
        << text;
  }
  EXPECT_EQ(DescribeChange({"/w", false, 0, false, true}),
            "Change in /w: the folder is missing or no longer a folder.");
}

TEST(StatusPrinter, ALogHasOneLinePerEventWithAnIsoTimeStamp) {
  const std::string text = Printed(false, [](StatusPrinter &printer) { printer.line("Stopped: Idle"); });
  // 2026-12-12T23:15:02+01:00, two blanks, the text.
  const std::regex stamped(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d  Stopped: Idle\n)");
  EXPECT_TRUE(std::regex_match(text, stamped)) << text;

  struct Case {
    SInt32 state;
    bool running;
    const char *stopSignal;
    const char *terminal;  // what a terminal shows; null: nothing
    const char *log;       // what a log shows; null: nothing
  } const cases[] = {
      {kDisplayWaiting, false, "", "S", "Started watching /w: S"},
      {kDisplayWaiting, true, "", "S", nullptr},  // the end of a check
      {kDisplayChecking, true, "", "S", nullptr},
      {kDisplayStoppedByUser, true, "", "S", "Stopped: S"},
      {kDisplayStoppedByUser, true, "SIGTERM", "Stopped by SIGTERM.", "Stopped by SIGTERM."},
      {kDisplayStoppedByDocument, true, "", "S", "Stopped: S"},
      {kDisplayNotAFolder, false, "", "S", "Error: S"},
      {kDisplayIntervalTooLong, false, "", "S", "Error: S"},
      {kDisplayTimerFailed, false, "", nullptr, nullptr},
  };
  for (const Case &c : cases) {
    const ShownState shown{c.state, c.running, "S", "/w", c.stopSignal};
    for (bool terminal : {true, false}) {
      const char *expected = terminal ? c.terminal : c.log;
      const auto line = LineForState(shown, terminal);
      // A null expectation means LineForState must return no line at all.
      EXPECT_EQ(line.has_value(), expected != nullptr) << c.state << " " << terminal;
      if (line && expected != nullptr) EXPECT_EQ(*line, expected);
    }
  }
}

}  // namespace
}  // namespace vigil::app
