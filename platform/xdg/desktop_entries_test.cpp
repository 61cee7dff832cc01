/*
 * Tests the desktop entry reader and Exec handling. ReadDesktopEntry parses a file's [Desktop
 * Entry] group into a DesktopEntry, and IsLaunchable judges that entry. ExpandExec turns the Exec
 * key and one file into an argument list, or nothing when Exec cannot be split. FixedExecWords
 * gives the Exec words that come before the first field code.
 */
#include "platform/xdg/desktop_entries.hpp"

#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

namespace {

using namespace vigil::desktop::xdg;
using Arguments = std::vector<std::string>;

TEST(DesktopEntries, ReadsTheDesktopEntryGroupOnly) {
  vigil::testing::TempFolder temp;
  // The file has a comment before the group, a localized Name, spaces round an equals sign, a \s
  // escape, a trailing semicolon in MimeType, and a later group whose Exec must not replace the
  // first.
  const std::string path = temp.File("viewer.desktop",
                                     "# comment\n"
                                     "[Desktop Entry]\n"
                                     "Type=Application\n"
                                     "Name=Viewer\n"
                                     "Name[fr]=Visionneuse\n"
                                     "Exec = viewer\\s--new %f\n"
                                     "MimeType=text/plain;image/png;\n"
                                     "[Desktop Action Other]\n"
                                     "Exec=other\n");
  const auto entry = ReadDesktopEntry(path);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->name, "Viewer");
  // The \s escape becomes a space and the spaces around '=' are dropped, while the %f field code
  // is kept for expansion.
  EXPECT_EQ(entry->exec, "viewer --new %f");
  EXPECT_EQ(entry->mimeTypes, (Arguments{"text/plain", "image/png"}));
  EXPECT_TRUE(IsLaunchable(*entry));
  // A file with keys but no [Desktop Entry] group gives no entry, and so does a path that does not
  // exist.
  EXPECT_FALSE(ReadDesktopEntry(temp.File("no-group.desktop", "Exec=x\n")));
  EXPECT_FALSE(ReadDesktopEntry(temp / "missing.desktop"));

  DesktopEntry hidden = *entry;
  hidden.hidden = true;
  DesktopEntry link = *entry;
  link.type = "Link";
  DesktopEntry notInstalled = *entry;
  notInstalled.tryExec = "no-such-program-vigil";
  // Each copy changes one field of a launchable entry and is refused: Hidden set, a Type other
  // than Application, or a TryExec program that cannot be found.
  for (const DesktopEntry &refused : {hidden, link, notInstalled}) {
    EXPECT_FALSE(IsLaunchable(refused));
  }
}

TEST(DesktopEntries, ExecExpansion) {
  DesktopEntry entry;
  entry.path = "/usr/share/applications/viewer.desktop";
  entry.name = "Viewer";
  entry.icon = "viewer-icon";
  // The space in the name shows that %f passes the path as one argument, while %U turns it into a
  // file URL with "a b" encoded as "a%20b".
  const std::string file = "/home/me/a b.txt";
  struct Case {
    const char *exec;
    std::optional<Arguments> expected;
  } cases[] = {
      {"viewer %f", Arguments{"viewer", file}},
      {"viewer %F", Arguments{"viewer", file}},
      {"viewer %U", Arguments{"viewer", "file:///home/me/a%20b.txt"}},
      {"viewer", Arguments{"viewer", file}},  // no field code: the file goes last
      {"viewer --open=%f", Arguments{"viewer", "--open=" + file}},
      {"viewer %i %c %k %% %f", Arguments{"viewer", "--icon", "viewer-icon", "Viewer", entry.path,
                                          "%", file}},
      {"viewer %d %n %v %f", Arguments{"viewer", file}},  // deprecated codes vanish
      {"\"/opt/my app/run\" \"%f\" %f", Arguments{"/opt/my app/run", "%f", file}},
      {R"(sh -c "echo \"\$1\" \\ \`x\`" %f)", Arguments{"sh", "-c", R"(echo "$1" \ `x`)", file}},
      {"viewer \"unterminated %f", std::nullopt},
      {"", std::nullopt},
      {"%f", Arguments{file}},
  };
  for (const Case &c : cases) {
    entry.exec = c.exec;
    EXPECT_EQ(ExpandExec(entry, file), c.expected) << c.exec;
  }
}

TEST(DesktopEntries, FixedExecWordsEndAtTheFirstFieldCode) {
  struct Case {
    const char *exec;
    std::optional<Arguments> expected;
  } cases[] = {
      {"viewer %f", Arguments{"viewer"}},
      {"viewer --new-window %U --other", Arguments{"viewer", "--new-window"}},
      {"python3 /opt/tool.py", Arguments{"python3", "/opt/tool.py"}},
      {"\"/opt/my app/run\" \"%f\" 100%% --open=%f", Arguments{"/opt/my app/run", "%f", "100%"}},
      {"%f viewer", std::nullopt},
      {"viewer \"unterminated", std::nullopt},
      {"", std::nullopt},
  };
  // Words stop before the first unquoted word holding a field code, and %% becomes %. There is
  // nothing when the first word is a field code, a quote is unterminated or Exec is empty.
  for (const Case &c : cases) {
    DesktopEntry entry;
    entry.exec = c.exec;
    EXPECT_EQ(FixedExecWords(entry), c.expected) << c.exec;
  }
}

}  // namespace
