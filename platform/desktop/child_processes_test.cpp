/*
 * Checks RunWithInput with small shell scripts written to a temporary folder: input reaches the
 * child, its exit status comes back, a missing program answers nothing, and a program out of time
 * is killed early.
 */
#include "platform/desktop/child_processes.hpp"

#include "tests/support/file_contents.hpp"
#include "tests/support/temp_folder.hpp"

#include <chrono>

#include <gtest/gtest.h>

namespace {

using vigil::testing::FileContents;
using namespace std::chrono_literals;
using namespace vigil::desktop;

TEST(ChildProcesses, RunsWithInputAndAnswersTheExitStatus) {
  vigil::testing::TempFolder temp;
  const std::string copy = temp.Script("copy", "cat > \"$1\"\nexit 3\n");
  const std::string input(1 << 20, 'x');  // more than a socket buffer holds
  EXPECT_EQ(RunWithInput(copy, {"copy", temp / "out"}, input, 10s), 3);
  EXPECT_EQ(FileContents(temp / "out"), input);
  EXPECT_EQ(RunWithInput(temp / "missing", {"missing"}, "", 10s), std::nullopt);
}

TEST(ChildProcesses, AProgramOutOfTimeIsKilled) {
  vigil::testing::TempFolder temp;
  const std::string sleeper = temp.Script("sleeper", "exec sleep 30\n");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(RunWithInput(sleeper, {"sleeper"}, "", 200ms), std::nullopt);
  // The sleeper would run 30 seconds, so ending well under 10 shows it was killed at the 200 ms
  // deadline rather than waited for.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  // A program that never reads its input while it is fed.
  EXPECT_EQ(RunWithInput(sleeper, {"sleeper"}, std::string(1 << 20, 'x'), 200ms), std::nullopt);
}

}  // namespace
