/*
 * Checks FindProgram: it finds executable files in PATH or in the extra folders given, skips files
 * without execute permission, takes a path to a program as it is, and answers nothing for an empty
 * name.
 */
#include "platform/desktop/xdg/program_search.hpp"

#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_folder.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

using namespace vigil::desktop::xdg;

// Writes a shell script into the temporary folder and makes it executable with mode 0755,
// returning its full path.
std::string Script(const vigil::testing::TempFolder &temp, const std::string &name,
                   const std::string &body) {
  const std::string path = temp.File(name, "#!/bin/sh\n" + body);
  chmod(path.c_str(), 0755);
  return path;
}

TEST(ProgramSearch, FindsProgramsInPathThenInExtraFolders) {
  vigil::testing::TempFolder temp;
  const std::string tool = Script(temp, "bin/tool", "exit 0\n");
  temp.File("bin/not-executable", "");
  vigil::testing::ScopedEnvironment environment;
  // PATH holds no folder with tool in it, so only the extra folders can find it.
  environment.set("PATH", temp / "empty");
  EXPECT_EQ(FindProgram("tool"), std::nullopt);
  const std::string extra[] = {temp / "bin"};
  EXPECT_EQ(FindProgram("tool", extra), tool);
  EXPECT_EQ(FindProgram("not-executable", extra), std::nullopt);
  environment.set("PATH", temp / "bin");
  EXPECT_EQ(FindProgram("tool"), tool);
  EXPECT_EQ(FindProgram(tool), tool);
  EXPECT_EQ(FindProgram(""), std::nullopt);
}

}  // namespace
