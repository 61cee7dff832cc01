/*
 * Checks how MyDocument turns the controls of its StoredWindow into an archived settings
 * dictionary and back. Every key survives a save and reopen. Saving raises the interval to its
 * lower bound. The two extra settings are written only when set. Missing or mistyped keys leave or
 * convert the controls, and an undecodable file changes nothing. Start-when-opened either runs or
 * reports a missing folder. A failed save keeps the old file. The last test checks how a
 * dictionary is rendered as JSON. Each fixture test has its own temporary folder and TestServices.
 */
#include "app/document_settings.hpp"
#include "tests/support/document_test_services.hpp"
#include "app/my_document.hpp"
#include "app/stored_window.hpp"
#include "platform/desktop/archive/typedstream_reader.hpp"
#include "platform/desktop/archive/typedstream_writer.hpp"
#include "platform/desktop/virtual_run_loop.hpp"
#include "tests/support/temp_folder.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace vigil::app {
namespace {

// A document in a window, as the document machinery makes one.
struct OpenDocument {
  // Outlets are tied to the window's controls at construction, before any read, so the document
  // can reach them when it reads.
  explicit OpenDocument(TestServices &services) : document(services) {
    document.connectOutlets(window.outlets());
  }
  // Opens a file into the document and loads its window.
  std::optional<std::string> open(const std::string &path) {
    auto error = document.readFromFile(path);
    // The read comes first and the window load second, the order the document machinery uses.
    document.windowControllerDidLoadNib(&window);
    return error;
  }
  // Declared before document, so the window is built first and destroyed after the document whose
  // outlets point into it.
  StoredWindow window;
  MyDocument document;
};

std::string Contents(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
  return {std::istreambuf_iterator<char>(in), {}};
}

class SettingsDocumentTest : public ::testing::Test {
 protected:
  testing::TempFolder temp;
  TestServices services;
};

TEST_F(SettingsDocumentTest, EveryKeyComesBackAfterSaveAndReopen) {
  const std::string path = temp / "all.vigil";
  {
    OpenDocument saved(services);
    StoredWindow &w = saved.window;
    w.sendEMail.setState(1);
    w.beep.setState(1);
    w.revealTarget.setState(1);
    w.checkItemCount.setState(0);
    w.checkModificationDate.setState(1);
    w.stopChecking.setState(1);
    w.openFiles.setState(1);
    w.startWhenOpened.setState(0);
    w.intervalUnits.selectItemAtIndex(2);
    w.interval.setStringValue("3");
    w.eMailAddress.setStringValue("ops@example.org");
    // Non-ASCII letters and a line break check that text comes back byte for byte.
    w.eMailMessage.setStringValue("D\u00e9j\u00e0 vu\nline two");
    // A space in the path must survive as well.
    w.folderPath.setStringValue("/srv/watched folder");
    w.openFilePath1.setStringValue("/a/one.txt");
    w.openFilePath2.setStringValue("/b/two.txt");
    ASSERT_FALSE(saved.document.saveDocumentAs(path));
    // The display name is the file name without its .vigil extension.
    EXPECT_EQ(saved.document.displayName(), "all");
  }
  // A second document reads the file anew, so nothing carries over in memory.
  OpenDocument reopened(services);
  ASSERT_FALSE(reopened.open(path));
  const StoredWindow &w = reopened.window;
  EXPECT_EQ(w.sendEMail.state(), 1);
  EXPECT_EQ(w.beep.state(), 1);
  EXPECT_EQ(w.revealTarget.state(), 1);
  EXPECT_EQ(w.checkItemCount.state(), 0);
  EXPECT_EQ(w.checkModificationDate.state(), 1);
  EXPECT_EQ(w.stopChecking.state(), 1);
  EXPECT_EQ(w.openFiles.state(), 1);
  EXPECT_EQ(w.startWhenOpened.state(), 0);
  EXPECT_EQ(w.intervalUnits.indexOfSelectedItem(), 2);
  EXPECT_EQ(w.interval.stringValue(), "3");
  EXPECT_EQ(w.eMailAddress.stringValue(), "ops@example.org");
  EXPECT_EQ(w.eMailMessage.stringValue(), "D\u00e9j\u00e0 vu\nline two");
  EXPECT_EQ(w.folderPath.stringValue(), "/srv/watched folder");
  EXPECT_EQ(w.openFilePath1.stringValue(), "/a/one.txt");
  EXPECT_EQ(w.openFilePath2.stringValue(), "/b/two.txt");
  // Saved with start-when-opened off, so reopening leaves the watch stopped and the document
  // unedited.
  EXPECT_FALSE(reopened.document.isRunning());
  EXPECT_FALSE(reopened.document.isDocumentEdited());
}

TEST_F(SettingsDocumentTest, SavingAppliesTheIntervalsLowerBound) {
  OpenDocument document(services);
  document.window.interval.setStringValue("0.5");
  // Building the representation also writes the corrected interval back into the field, as the
  // second check shows.
  const auto settings =
      desktop::archive::Unarchive(document.document.makeSettingsDataRepresentation());
  ASSERT_TRUE(settings);
  // 0.5 lies below the lower bound and is stored as "1".
  EXPECT_EQ(std::get<std::string>(*settings->Find(kCheckTimeIntervalTextFieldKey)), "1");
  EXPECT_EQ(document.window.interval.stringValue(), "1");
  // Fifteen keys are the count every default document holds.
  EXPECT_EQ(settings->size(), 15u);
}

// Settings of our own are stored only when set, so a document that does not use
// them holds the fifteen keys alone; set, they come back.
TEST_F(SettingsDocumentTest, OurOwnSettingsAreStoredOnlyWhenSet) {
  OpenDocument document(services);
  auto settings = desktop::archive::Unarchive(document.document.makeSettingsDataRepresentation());
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->Find(kCheckContentsChangeCheckBoxKey), nullptr);
  // A quiet period of 0 counts as unset, so its key is left out.
  EXPECT_EQ(settings->Find(kQuietPeriodTextFieldKey), nullptr) << "0 is none";
  EXPECT_EQ(settings->size(), 15u);

  document.window.checkContents.setState(1);
  document.window.quietPeriod.setStringValue("2.5");
  const std::string path = temp / "own.vigil";
  ASSERT_FALSE(document.document.saveDocumentAs(path));
  settings = desktop::archive::Unarchive(document.document.makeSettingsDataRepresentation());
  ASSERT_TRUE(settings);
  // The fifteen keys plus the two set above give 17.
  EXPECT_EQ(settings->size(), 17u);
  OpenDocument reopened(services);
  ASSERT_FALSE(reopened.open(path));
  EXPECT_EQ(reopened.window.checkContents.state(), 1);
  EXPECT_EQ(reopened.window.quietPeriod.stringValue(), "2.5");
}

TEST_F(SettingsDocumentTest, MissingKeysKeepTheLayoutsValues) {
  ArchivedDictionary partial;
  partial.Set(kBeepCheckBoxKey, 1);
  partial.Set(kOpenFilePath1TextFieldKey, std::string("/first"));
  // The string "2" still selects item 2 of the popup.
  partial.Set(kCheckTimeIntervalUnitsPopupKey, std::string("2"));  // a string where a number goes
  // The number 45 is shown in the text field as "45".
  partial.Set(kCheckTimeIntervalTextFieldKey, 45);                 // a number where text goes
  const auto bytes = Archive(partial);
  const std::string path = temp.File("partial.vigil", std::string(bytes.begin(), bytes.end()));
  OpenDocument opened(services);
  // The file has no key for this field, so the text set before opening stays.
  opened.window.openFilePath2.setStringValue("layout text");
  ASSERT_FALSE(opened.open(path));
  EXPECT_EQ(opened.window.beep.state(), 1);
  EXPECT_EQ(opened.window.openFilePath1.stringValue(), "/first");
  EXPECT_EQ(opened.window.openFilePath2.stringValue(), "layout text");
  EXPECT_EQ(opened.window.intervalUnits.indexOfSelectedItem(), 2);
  EXPECT_EQ(opened.window.interval.stringValue(), "45");
}

TEST_F(SettingsDocumentTest, ContentsThatDoNotDecodeChangeNothingAndShowNothing) {
  const std::string path = temp.File("noise.vigil", "definitely not an archive");
  OpenDocument opened(services);
  opened.window.startWhenOpened.setState(1);  // the layout's value
  opened.window.folderPath.setStringValue(temp.path());
  opened.window.status.setStringValue("");
  // Opening still answers success even though nothing decodes.
  ASSERT_FALSE(opened.open(path)) << "opening holds the contents and answers success";
  EXPECT_EQ(opened.window.folderPath.stringValue(), temp.path());
  // The window's own start-when-opened, set above, applies and starts watching temp.
  EXPECT_TRUE(opened.document.isRunning()) << "the layout's start-when-opened applies";
  // Save returns an error here because it must ask for a new file, and the file is never
  // overwritten.
  EXPECT_TRUE(opened.document.saveDocument()) << "Save must ask for a new file";
  EXPECT_EQ(Contents(path), "definitely not an archive");
}

TEST_F(SettingsDocumentTest, StartWhenOpenedStartsOrShowsThatTheFolderIsGone) {
  const std::string folder = temp.Folder("watched");
  const std::string path = temp / "start.vigil";
  {
    OpenDocument saved(services);
    saved.window.folderPath.setStringValue(folder);
    saved.window.startWhenOpened.setState(1);
    ASSERT_FALSE(saved.document.saveDocumentAs(path));
  }
  {
    OpenDocument opened(services);
    ASSERT_FALSE(opened.open(path));
    EXPECT_TRUE(opened.document.isRunning());
  }
  // With the folder gone, start-when-opened cannot start, and the status line says why.
  std::filesystem::remove(folder);
  OpenDocument opened(services);
  ASSERT_FALSE(opened.open(path));
  EXPECT_FALSE(opened.document.isRunning());
  EXPECT_EQ(opened.window.status.stringValue(), "Target is not valid or not a folder.");
}

TEST_F(SettingsDocumentTest, AFailedSaveKeepsThePreviousFileAndSaysWhy) {
  const std::string folder = temp.Folder("docs");
  const std::string path = folder + "/kept.vigil";
  OpenDocument document(services);
  document.window.folderPath.setStringValue("/first");
  ASSERT_FALSE(document.document.saveDocumentAs(path));
  const std::string before = Contents(path);
  document.window.folderPath.setStringValue("/second");
  // Marks the document edited, so saveDocument really writes.
  document.document.updateChangeCount(true);
  // A read-only folder makes the save fail. Permissions are restored straight after, before any
  // assertion can return early.
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  const auto error = document.document.saveDocument();
  chmod(folder.c_str(), 0755);
  // Root can write into read-only folders, so the failure checks run only for other users.
  if (geteuid() != 0) {  // root writes into read-only folders
    ASSERT_TRUE(error);
    // The error message names the file that could not be written.
    EXPECT_NE(error->find(path), std::string::npos) << *error;
    EXPECT_EQ(Contents(path), before);
    // A failed save leaves the document marked as edited.
    EXPECT_TRUE(document.document.isDocumentEdited());
  }
  OpenDocument untitled(services);
  EXPECT_TRUE(untitled.document.saveDocument()) << "an untitled document has no file to save to";
  EXPECT_EQ(untitled.document.displayName().rfind("Untitled", 0), 0u);
}

TEST(DocumentSettings, JsonIsAlwaysValid) {
  ArchivedDictionary settings;
  // Holds a quote, a backslash, a tab, a newline, the control U+0001, the C1 control U+009B in
  // UTF-8, and one invalid byte.
  settings.Set("text", std::string("quote\" back\\ tab\t nl\n ctl\x01 c1\xC2\x9B bad\xff end"));
  settings.Set("number", -7);
  EXPECT_EQ(SettingsAsJson(settings),
            "{\n  \"text\": \"quote\\\" back\\\\ tab\\t nl\\n ctl\\u0001 c1\\u009B bad\xEF\xBF\xBD end\",\n"
            "  \"number\": -7\n}\n");
  // An empty dictionary still gives a valid object.
  EXPECT_EQ(SettingsAsJson({}), "{}\n");
}

}  // namespace
}  // namespace vigil::app
