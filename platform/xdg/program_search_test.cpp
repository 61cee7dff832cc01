/*
 * Tests FindProgram with PATH first set to an empty folder, then to the folder holding the script.
 * Extra folders are searched after PATH, a file without execute permission is never returned, a
 * path is checked as given, and an empty name finds nothing.
 */
#include "platform/xdg/program_search.hpp"

#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

namespace {

using namespace vigil::desktop::xdg;

TEST(ProgramSearch, FindsProgramsInPathThenInExtraFolders) {
  vigil::testing::TempFolder temp;
  const std::string tool = temp.Script("bin/tool", "exit 0\n");
  temp.File("bin/not-executable", "");
  vigil::testing::ScopedEnvironment environment;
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
