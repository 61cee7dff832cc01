/*
 * Tests the autostart entry functions against a temporary XDG_CONFIG_HOME that the fixture sets
 * up. Enabling writes an entry that StartsAtLogin then sees, and the entry's Exec key, read back
 * and expanded by the desktop-entry reader, gives the program, --headless and the document as
 * separate arguments. Disabling removes only its own entry, documents that share a file name get
 * distinct entries, and a blocked autostart folder yields an error naming the blocking path.
 */
#include "app/start_at_login.hpp"

#include "platform/xdg/desktop_entries.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_folder.hpp"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

namespace vigil::app {
namespace {

class StartAtLoginTest : public ::testing::Test {
 protected:
  // Pointing XDG_CONFIG_HOME at a fresh folder keeps entries out of the real autostart folder;
  // environment is declared after temp, so it is destroyed first and restores the variable before
  // the folder goes.
  StartAtLoginTest() { environment.set("XDG_CONFIG_HOME", temp.Folder("config")); }
  testing::TempFolder temp;
  testing::ScopedEnvironment environment;
};

// The Exec key of the entry gives back the program and the document exactly,
// whatever characters the path holds, and the freedesktop.org validator finds
// nothing to say about the entry.
TEST_F(StartAtLoginTest, EntryRunsTheDocumentHeadlessAndValidates) {
  const std::string validator = "/usr/bin/desktop-file-validate";
  // The second and third names hold quotes, shell characters, a backslash, a newline, a tab and
  // the characters ; = [ ], which the entry's quoting must carry through unchanged.
  for (const std::string name : {"inbox.vigil", "a b \"q\" $HOME `x` \\ 100.vigil", "line\nbreak\tand ;=[].vigil"}) {
    SCOPED_TRACE(name);
    const std::string document = temp.Folder("docs") + "/" + name;
    ASSERT_FALSE(StartsAtLogin(document));
    // A program path with a space checks that the program is quoted as well as the document.
    ASSERT_EQ(EnableStartAtLogin(document, "/opt/vigil dir/bin/vigil"), std::nullopt);
    EXPECT_TRUE(StartsAtLogin(document));
    const std::string entryPath = StartAtLoginEntryPath(document);
    EXPECT_EQ(std::filesystem::path(entryPath).parent_path(), temp.path() + "/config/autostart");

    const auto entry = desktop::xdg::ReadDesktopEntry(entryPath);
    ASSERT_TRUE(entry);
    const auto command = desktop::xdg::ExpandExec(*entry, "");
    ASSERT_TRUE(command);
    // Only the first three arguments are compared, so the entry may hold more after them.
    ASSERT_GE(command->size(), 3u);
    EXPECT_EQ((std::vector<std::string>(command->begin(), command->begin() + 3)),
              (std::vector<std::string>{"/opt/vigil dir/bin/vigil", "--headless", document}));

    // The validator runs only where it is installed and executable, otherwise this check is
    // skipped; its stderr is merged into the read output, so any message makes said non-empty.
    if (access(validator.c_str(), X_OK) == 0) {
      const std::string run = validator + " '" + entryPath + "' 2>&1";
      FILE *output = popen(run.c_str(), "r");
      ASSERT_NE(output, nullptr);
      std::string said;
      char buffer[512];
      while (std::fgets(buffer, sizeof buffer, output) != nullptr) said += buffer;
      EXPECT_EQ(pclose(output), 0);
      EXPECT_EQ(said, "");
    }
  }
}

TEST_F(StartAtLoginTest, DisablingRemovesTheEntryAndDocumentsOfOneNameKeepTheirOwn) {
  const std::string first = temp.Folder("one") + "/inbox.vigil";
  const std::string second = temp.Folder("two") + "/inbox.vigil";
  // Both documents are named inbox.vigil, so entry names built from the file name alone would
  // collide here.
  EXPECT_NE(StartAtLoginEntryPath(first), StartAtLoginEntryPath(second));
  ASSERT_EQ(EnableStartAtLogin(first, "vigil"), std::nullopt);
  ASSERT_EQ(EnableStartAtLogin(second, "vigil"), std::nullopt);
  EXPECT_EQ(DisableStartAtLogin(first), std::nullopt);
  EXPECT_FALSE(StartsAtLogin(first));
  EXPECT_TRUE(StartsAtLogin(second));
  // Disabling a document that has no entry still answers nothing.
  EXPECT_EQ(DisableStartAtLogin(first), std::nullopt);  // already gone

  // A file where the autostart folder should be: the error names it.
  environment.set("XDG_CONFIG_HOME", temp.File("not-a-folder"));
  // The autostart folder cannot be made under a regular file, and the error must contain that
  // file's name.
  const auto error = EnableStartAtLogin(first, "vigil");
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("not-a-folder"), std::string::npos) << *error;
}

}  // namespace
}  // namespace vigil::app
