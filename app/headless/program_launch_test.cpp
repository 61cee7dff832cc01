// The vigil program finds the desktop program it hands windows to from its own
// place, and answers the modes without a display itself.
#include "app/headless/program_launch.hpp"

#include <string>

#include <gtest/gtest.h>

namespace vigil::app {
namespace {

TEST(ProgramLaunch, FindsTheDesktopProgramFromItsOwnFolder) {
  const struct {
    const char *program, *relative, *expected;
  } cases[] = {
      {"/usr/bin/vigil", "../libexec/vigil/vigil-desktop", "/usr/libexec/vigil/vigil-desktop"},
      {"/home/me/.local/bin/vigil", "../libexec/vigil/vigil-desktop",
       "/home/me/.local/libexec/vigil/vigil-desktop"},
      {"/opt/moved tree/bin/vigil", "../lib/vigil/vigil-desktop", "/opt/moved tree/lib/vigil/vigil-desktop"},
  };
  for (const auto &c : cases) EXPECT_EQ(DesktopProgramPath(c.program, c.relative), c.expected) << c.program;
}

TEST(ProgramLaunch, TheDesktopUsageAlsoTellsHowToRunWithoutADisplay) {
  const std::string usage = DesktopUsage();
  EXPECT_EQ(usage.rfind("usage: vigil [FILE.vigil...]\n", 0), 0u);
  EXPECT_NE(usage.find("vigil --headless"), std::string::npos);
}

}  // namespace
}  // namespace vigil::app
