// Reading a document's file: anything but a regular file is refused at once.
#include "platform/desktop/document.hpp"

#include "tests/support/temp_folder.hpp"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <gtest/gtest.h>

namespace {

using vigil::desktop::ReadWholeFile;

// Each non-regular path must fail with the same message and without blocking: the FIFO has no
// writer and /dev/zero never ends, so a reader that waited or kept reading would hang.
TEST(ReadWholeFile, ReadsARegularFileAndRefusesEverythingElseWithoutWaiting) {
  vigil::testing::TempFolder temp;
  std::vector<std::uint8_t> contents;
  ASSERT_FALSE(ReadWholeFile(temp.File("doc.vigil", "abc"), &contents, 100));
  EXPECT_EQ(contents, (std::vector<std::uint8_t>{'a', 'b', 'c'}));

  const std::string fifo = temp / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string socketPath = temp / "socket";
  // A bound Unix socket cannot be opened at all, so its message comes from the stat after the
  // failed open, not from fstat.
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
  for (const std::string &path : {fifo, socketPath, std::string("/dev/null"),
                                  std::string("/dev/zero"), temp.Folder("folder")}) {
    // Primed with one byte so the check below can tell that a refused read hands nothing back.
    contents = {'x'};
    const auto error = ReadWholeFile(path, &contents, 100);
    ASSERT_TRUE(error) << path;
    EXPECT_EQ(*error, "cannot read \"" + path + "\": not a regular file");
    EXPECT_EQ(contents, (std::vector<std::uint8_t>{'x'})) << "nothing is handed back";
  }
  close(listener);
  EXPECT_EQ(*ReadWholeFile(temp / "missing", &contents, 100),
            "cannot open \"" + temp / "missing" + "\": No such file or directory");
}

}  // namespace
