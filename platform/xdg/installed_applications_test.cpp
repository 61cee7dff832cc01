#include "platform/xdg/installed_applications.hpp"

#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_folder.hpp"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

using vigil::desktop::xdg::InstalledApplications;
using Arguments = std::vector<std::string>;

// Applications folders of the test's own, none of the machine's, and programs
// in a folder of PATH.
class InstalledApplicationsTest : public ::testing::Test {
 protected:
  InstalledApplicationsTest() {
    environment_.set("XDG_DATA_HOME", temp_ / "home")
        .set("XDG_DATA_DIRS", temp_ / "system")
        .set("PATH", temp_.Folder("bin"));
  }

  // A program, by its canonical path as the kernel names running programs.
  std::string Program(const std::string &name) {
    return std::filesystem::canonical(temp_.Script("bin/" + name, "exit 0\n"));
  }

  void Entry(const std::string &file, const std::string &keys) {
    temp_.File(file, "[Desktop Entry]\nType=Application\n" + keys);
  }

  std::string NameOf(const std::string &program, const Arguments &arguments = {}) {
    return InstalledApplications::Current()->NameOf(program, arguments).value_or("none");
  }

  vigil::testing::TempFolder temp_;
  vigil::testing::ScopedEnvironment environment_;
};

TEST_F(InstalledApplicationsTest, ProgramsAreNamedByTheEntriesThatStartThem) {
  const std::string editor = Program("editor");
  const std::string tool = Program("tool");
  const std::string wrapped = Program("wrapped");
  const std::string python = Program("python");
  Entry("home/applications/editor.desktop", "Name=Text Editor\nExec=editor --new %F\n");
  // The data home comes first: its entry of the same ID hides the system's.
  Entry("system/applications/editor.desktop", "Name=System Editor\nExec=editor\n");
  Entry("system/applications/tools/tool.desktop", "Name=Tool\nExec=\"" + tool + "\"\n");
  Entry("system/applications/script.desktop", "Name=Script\nExec=python /opt/script.py %u\n");
  Entry("system/applications/wrapped.desktop",
        "Name=Wrapped\nExec=env LANG=C wrapped %f\nTryExec=wrapped\n");
  Entry("system/applications/hidden.desktop", "Name=Hidden\nExec=tool\nHidden=true\n");
  struct Case {
    std::string program;
    Arguments arguments;
    std::string name;
  } cases[] = {
      {editor, {"--new", "notes.txt"}, "Text Editor"},
      {editor, {}, "none"},  // not the arguments the entry always passes
      {tool, {"anything"}, "Tool"},
      {python, {"/opt/script.py", "file:///a"}, "Script"},
      {python, {"/opt/other.py"}, "none"},  // an interpreter is not every script
      {wrapped, {"x"}, "Wrapped"},          // by TryExec
      {temp_ / "bin/unknown", {}, "none"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(NameOf(c.program, c.arguments), c.name) << c.program;
  }
  // env is not installed here: the wrapped entry has no program of its own.
  EXPECT_EQ(InstalledApplications::Current()->Programs(), (Arguments{editor, python, tool}));
}

TEST_F(InstalledApplicationsTest, ChangesToTheFoldersAreSeen) {
  const std::string viewer = Program("viewer");
  EXPECT_EQ(NameOf(viewer), "none");
  const auto before = InstalledApplications::Current();
  EXPECT_EQ(InstalledApplications::Current(), before);  // kept while nothing changed
  Entry("home/applications/viewer.desktop", "Name=Viewer\nExec=viewer\n");
  EXPECT_EQ(NameOf(viewer), "Viewer");
  // Rewritten in place at once, within the same tick of the file system's
  // clock: the folder changed just before it was read, so it is read again.
  Entry("home/applications/viewer.desktop", "Name=Picture Viewer\nExec=viewer\n");
  EXPECT_EQ(NameOf(viewer), "Picture Viewer");
  environment_.set("XDG_DATA_HOME", temp_ / "elsewhere");
  EXPECT_EQ(NameOf(viewer), "none");
}

}  // namespace
