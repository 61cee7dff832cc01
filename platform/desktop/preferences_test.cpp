/*
 * Tests Preferences against real files in a temporary folder. The cases cover where the default
 * path lies, how reading and setting keep the lines they do not touch, removal limited to one
 * section, refusal of entries that would read back differently, and how save sets the mode, writes
 * atomically and refuses symbolic links.
 */
#include "platform/desktop/preferences.hpp"

#include "tests/support/file_contents.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

using vigil::testing::FileContents;

using vigil::desktop::Preferences;
using vigil::testing::TempFolder;

TEST(Preferences, PathFollowsTheConfigHome) {
  vigil::testing::ScopedEnvironment environment;
  environment.set("XDG_CONFIG_HOME", "/somewhere/config");
  EXPECT_EQ(Preferences::DefaultPath(), "/somewhere/config/vigil/vigil.ini");
  // With XDG_CONFIG_HOME unset, the XDG rule falls back to $HOME/.config.
  environment.set("XDG_CONFIG_HOME", std::nullopt).set("HOME", "/home/someone");
  EXPECT_EQ(Preferences::DefaultPath(), "/home/someone/.config/vigil/vigil.ini");
}

TEST(Preferences, ReadsSetsAndKeepsWhatItDoesNotChange) {
  TempFolder temp;
  // The file mixes spacing styles, comments, a blank line and a second section that uses the same
  // key, to show that each lookup stays inside its own section.
  const std::string path = temp.File("vigil.ini",
                                     "# written by hand\n"
                                     "[mail]\n"
                                     "server =  smtp://mail.example.org:587  \n"
                                     "; a comment\n"
                                     "from=me@example.org\n"
                                     "\n"
                                     "[other]\n"
                                     "server = elsewhere\n");
  Preferences preferences(path);
  // The value is read without the blanks around it, while the line itself is saved untouched below
  // with its doubled spaces.
  EXPECT_EQ(preferences.get("mail", "server"), "smtp://mail.example.org:587");
  EXPECT_EQ(preferences.get("other", "server"), "elsewhere");
  EXPECT_EQ(preferences.get("mail", "password"), std::nullopt);
  EXPECT_EQ(preferences.get("nothing", "server"), std::nullopt);

  EXPECT_TRUE(preferences.set("mail", "from", "you@example.org"));
  // A new key goes after the section's last non-blank line, before the blank line in front of
  // [other].
  EXPECT_TRUE(preferences.set("mail", "timeout", "10"));
  // '=' inside a value is allowed, since only the first '=' splits the line.
  EXPECT_TRUE(preferences.set("new", "key", "a = b"));
  ASSERT_TRUE(preferences.save());
  // The new section comes after one blank line added at the end of the file.
  EXPECT_EQ(FileContents(path),
            "# written by hand\n"
            "[mail]\n"
            "server =  smtp://mail.example.org:587  \n"
            "; a comment\n"
            "from = you@example.org\n"
            "timeout = 10\n"
            "\n"
            "[other]\n"
            "server = elsewhere\n"
            "\n"
            "[new]\n"
            "key = a = b\n");
  // A fresh read of the saved file gets the whole value back.
  EXPECT_EQ(Preferences(path).get("new", "key"), "a = b");
}

TEST(Preferences, RemovesAKeyFromItsSectionOnly) {
  TempFolder temp;
  const std::string path = temp.File("vigil.ini",
                                     "[mail]\n"
                                     "password = first\n"
                                     "# the password\n"
                                     "username = me\n"
                                     "password=again\n"
                                     "[other]\n"
                                     "password = kept\n");
  Preferences preferences(path);
  // Both password lines of [mail] go, the unspaced "password=again" included, while the comment
  // and the password of [other] stay. Removing a key that is absent changes nothing.
  preferences.remove("mail", "password");
  preferences.remove("mail", "nothing");
  ASSERT_TRUE(preferences.save());
  EXPECT_EQ(FileContents(path), "[mail]\n# the password\nusername = me\n[other]\npassword = kept\n");
}

TEST(Preferences, RefusesWhatWouldReadBackDifferently) {
  TempFolder temp;
  Preferences preferences(temp / "vigil.ini");
  // A value with line breaks could add a second [mail] header and a server line, so it is refused.
  EXPECT_FALSE(preferences.set("mail", "from", "a@b.c\n[mail]\nserver = smtp://evil"));
  EXPECT_FALSE(preferences.set("mail", "fr\rom", "x"));
  EXPECT_FALSE(preferences.set("ma]il", "from", "x"));
  EXPECT_FALSE(preferences.set("mail", "a=b", "x"));
  EXPECT_FALSE(preferences.set("mail", "", "x"));
  EXPECT_FALSE(preferences.set("", "key", "x"));
  EXPECT_FALSE(preferences.set("mail", "#key", "x"));
  // None of the refused calls stored anything.
  EXPECT_EQ(preferences.get("mail", "server"), std::nullopt);
}

TEST(Preferences, SavesAtomicallyForItsOwnerOnly) {
  TempFolder temp;
  // Neither folder exists yet; save has to create them.
  const std::string path = temp / "config/vigil/vigil.ini";
  Preferences preferences(path);
  ASSERT_TRUE(preferences.set("mail", "password", "secret"));
  ASSERT_TRUE(preferences.save());
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  // The mode is checked on the file itself, so the default file mode plays no part.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(Preferences(path).get("mail", "password"), "secret");
  // Only the file itself is left in its folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp / "config/vigil"),
                          std::filesystem::directory_iterator()),
            1);

  // A folder that cannot be written keeps the old file as it was.
  if (geteuid() != 0) {
    // With read and exec but no write on the folder, the atomic write cannot create its new file
    // there, so save fails and the old file stays. The test is skipped for root, whom permission
    // bits do not stop.
    std::filesystem::permissions(temp / "config/vigil", std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_exec);
    ASSERT_TRUE(preferences.set("mail", "password", "changed"));
    EXPECT_FALSE(preferences.save());
    EXPECT_EQ(Preferences(path).get("mail", "password"), "secret");
  }
  // A path whose folder cannot be made.
  EXPECT_FALSE(Preferences(temp.File("plain") + "/vigil.ini").save());
}

// A password never ends up readable by others: a hand-written file of mode
// 0644 becomes 0600 at the first save, and a symbolic link in the file's place
// (dangling or not) is refused, not followed.
TEST(Preferences, WritesForItsOwnerOnlyWhateverWasThereAndRefusesLinks) {
  TempFolder temp;
  const std::string path = temp.File("vigil.ini", "[mail]\nserver = smtp://example.org\n");
  // A hand-written file that group and others may read.
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  Preferences preferences(path);
  EXPECT_TRUE(preferences.readableByOthers());
  ASSERT_TRUE(preferences.set("mail", "password", "secret"));
  ASSERT_TRUE(preferences.save());
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  // The first save turns 0644 into 0600.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_FALSE(Preferences(path).readableByOthers());

  const std::string existing = temp.File("real.ini", "[mail]\n");
  // One link dangles and one points to a real file; both must be refused.
  for (const std::string &target : {temp / "nowhere.ini", existing}) {
    const std::string link = temp / "linked.ini";
    // symlink fails if the link is already there, so the link from the previous pass is removed
    // first.
    std::filesystem::remove(link);
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    Preferences linked(link);
    ASSERT_TRUE(linked.set("mail", "password", "secret"));
    std::string error;
    EXPECT_FALSE(linked.save(&error)) << target;
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
    // The link is left as a link, the dangling target is not created, and the real target gets no
    // password.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_FALSE(std::filesystem::exists(temp / "nowhere.ini"));
    EXPECT_EQ(Preferences(existing).get("mail", "password"), std::nullopt);
  }
}

}  // namespace
