/*
 * Tests LaunchDetached with a script that outlives the launch and records its working folder.
 */
#include "platform/xdg/detached_launch.hpp"

#include "tests/support/file_contents.hpp"
#include "tests/support/temp_folder.hpp"

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

namespace {

using vigil::testing::FileContents;
using namespace std::chrono_literals;
using namespace vigil::desktop::xdg;

TEST(DetachedLaunch, LaunchesDetachedWithoutWaiting) {
  vigil::testing::TempFolder temp;
  const std::string marker = temp / "marker";
  // The program keeps running; the launch returns once it was executed.
  const std::string slow =
      temp.Script("slow", "pwd > \"$1.tmp\"; mv \"$1.tmp\" \"$1\"; exec sleep 5\n");
  ASSERT_TRUE(LaunchDetached(slow, {"slow", marker}, temp.Folder("work")));
  // The script writes to a temporary name and then renames it, so the marker is never read
  // half-written. The test polls every 10 ms, up to 500 times, because the launch returns before
  // the script runs.
  for (int i = 0; i < 500 && !std::filesystem::exists(marker); ++i) {
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(FileContents(marker), temp / "work" + "\n");
  // A missing program, a file without execute permission and a missing working folder each make
  // the launch fail.
  EXPECT_FALSE(LaunchDetached(temp / "missing", {"missing"}, ""));
  EXPECT_FALSE(LaunchDetached(temp.File("plain", "data"), {"plain"}, ""));
  EXPECT_FALSE(LaunchDetached(slow, {"slow", marker}, temp / "no-such-folder"));
}

}  // namespace
