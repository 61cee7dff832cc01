/*
 * Tests WatchLock with XDG_RUNTIME_DIR pointed at a temporary folder: one holder per document
 * across names and processes, the holder's ID in the warning, release when the lock is destroyed,
 * and a lock that cannot be placed still counting as taken.
 */
#include "app/watch_lock.hpp"

#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_folder.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace vigil::app {
namespace {

class WatchLockTest : public ::testing::Test {
 protected:
  WatchLockTest() { environment.set("XDG_RUNTIME_DIR", temp.Folder("runtime")); }
  testing::TempFolder temp;
  testing::ScopedEnvironment environment;
};

TEST_F(WatchLockTest, OneWatchPerDocumentUntilItEnds) {
  const std::string document = temp.File("doc.vigil");
  pid_t holder = -1;
  auto first = WatchLock::Take(document, &holder);
  ASSERT_TRUE(first);
  EXPECT_EQ(holder, 0);

  // The same document under another name is the same document.
  const std::string other = temp.Folder("sub") + "/../doc.vigil";
  EXPECT_FALSE(WatchLock::Take(other, &holder));
  // flock conflicts between two open file descriptions even within one process, so this second
  // Take fails and reads back this process's own ID.
  EXPECT_EQ(holder, getpid());
  EXPECT_NE(AlreadyWatchedMessage(other, holder).find("already being watched by another Vigil (process " +
                                                      std::to_string(getpid()) + ")"),
            std::string::npos);

  // Another process sees it held too.
  const pid_t child = fork();
  if (child == 0) {
    pid_t seen = 0;
    // The child inherits the parent's locked descriptor, yet its own open still conflicts; its
    // verdict travels through the exit status, and _exit skips the atexit handlers and static
    // destructors copied by fork.
    _exit(!WatchLock::Take(document, &seen) && seen == getppid() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  EXPECT_TRUE(WatchLock::Take(temp.File("another.vigil"), &holder)) << "other documents are free";
  // Destroying the first lock closes its descriptor, which frees the document.
  first.reset();
  EXPECT_TRUE(WatchLock::Take(document, &holder)) << "free again once the watch ended";
}

TEST_F(WatchLockTest, NoPlaceForTheLockNeverStopsAWatch) {
  // A runtime folder whose parent does not exist makes both mkdir and open fail.
  environment.set("XDG_RUNTIME_DIR", temp / "missing/runtime");
  pid_t holder = -1;
  EXPECT_TRUE(WatchLock::Take(temp.File("doc.vigil"), &holder));
}

}  // namespace
}  // namespace vigil::app
