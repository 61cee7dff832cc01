/*
 * Checks the fork calls against real files in a temporary folder. It covers a resource fork opened
 * twice through FSOpenFork, the classic calls and parameter-block reads on a data fork, and an
 * asynchronous read on a named pipe. What reached disk is read back through the companion store or
 * the file's own bytes.
 */
#include "platform/files/fork_io.h"

#include "platform/files/catalog.h"
#include "platform/files/companion_store.hpp"
#include "tests/support/file_contents.hpp"
#include "tests/support/file_references.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

using vigil::testing::FileContents;
using vigil::testing::FileSpecOf;
using vigil::testing::RefOf;
using vigil::testing::TempFolder;

// Reads the companion from disk rather than through an open fork, so it shows only what a flush or
// close has written.
std::string ResourceForkOf(const std::string &path) {
  const auto file = vigil::files::ReadCompanion(path);
  return {file.companion.resourceFork.begin(), file.companion.resourceFork.end()};
}

TEST(ForkIO, ResourceForksAreSharedWhileOpenAndStoredWhenClosed) {
  TempFolder folder;
  const std::string path = folder.File("item", "data");
  const FSRef ref = RefOf(path);
  HFSUniStr255 name{};
  ASSERT_EQ(FSGetResourceForkName(&name), noErr);
  FSIORefNum writer = 0, reader = 0;
  ASSERT_EQ(FSOpenFork(&ref, name.length, name.unicode, fsRdWrPerm, &writer), noErr);
  ASSERT_EQ(FSOpenFork(&ref, name.length, name.unicode, fsRdPerm, &reader), noErr);
  ByteCount moved = 0;
  ASSERT_EQ(FSWriteFork(writer, fsFromStart, 0, 11, "hello world", &moved), noErr);
  EXPECT_EQ(moved, 11u);
  EXPECT_EQ(ResourceForkOf(path), "");  // nothing on disk before a flush or close
  char buffer[32] = {};
  // The reader sees the writer's unflushed bytes. Of the 11 written, 5 remain after offset 6, so
  // 20 asked moves 5 and answers eofErr.
  EXPECT_EQ(FSReadFork(reader, fsFromStart, 6, 20, buffer, &moved), eofErr);
  EXPECT_EQ(std::string(buffer, moved), "world");
  EXPECT_EQ(FSWriteFork(reader, fsAtMark, 0, 1, "x", &moved), wrPermErr);
  ASSERT_EQ(FSSetForkSize(writer, fsFromStart, 5), noErr);
  SInt64 size = 0;
  ASSERT_EQ(FSGetForkSize(reader, &size), noErr);
  EXPECT_EQ(size, 5);
  // The fork is now 5 bytes long, so asking for mark 9 leaves the mark at the end, 5, and answers
  // eofErr.
  EXPECT_EQ(FSSetForkPosition(reader, fsFromStart, 9), eofErr);
  SInt64 mark = 0;
  ASSERT_EQ(FSGetForkPosition(reader, &mark), noErr);
  EXPECT_EQ(mark, 5);
  // From mark 5, an offset of -6 lands at -1, before the start.
  EXPECT_EQ(FSSetForkPosition(reader, fsFromMark, -6), posErr);
  ASSERT_EQ(FSCloseFork(writer), noErr);
  ASSERT_EQ(FSCloseFork(reader), noErr);
  EXPECT_EQ(ResourceForkOf(path), "hello");
  EXPECT_EQ(FileContents(path), "data");
  // A closed ref is gone, so closing it again answers rfNumErr.
  EXPECT_EQ(FSCloseFork(reader), rfNumErr);

  const UniChar other[] = {'x'};
  EXPECT_EQ(FSOpenFork(&ref, 1, other, fsRdPerm, &reader), errFSForkNotFound);
}

TEST(ForkIO, ClassicCallsMoveTheMarkAndTheEndOfFile) {
  TempFolder folder;
  const std::string path = folder.File("file", "line one\nline two\n");
  const FSSpec file = FileSpecOf(path);
  SInt16 refNum = 0;
  ASSERT_EQ(FSpOpenDF(&file, fsRdWrPerm, &refNum), noErr);
  ParamBlockRec block{};
  char buffer[64] = {};
  block.ioParam.ioRefNum = refNum;
  block.ioParam.ioBuffer = buffer;
  block.ioParam.ioReqCount = sizeof buffer;
  block.ioParam.ioPosMode = static_cast<SInt16>(fsFromStart | newLineMask | ('\n' << 8));
  // Newline mode, with a line feed in the high byte, stops after the first line feed. That gives 9
  // of the 64 bytes asked and leaves the mark at 9.
  ASSERT_EQ(PBReadSync(&block), noErr);
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(block.ioParam.ioActCount)), "line one\n");
  const SInt32 mark = block.ioParam.ioPosOffset;  // a field of a packed record
  EXPECT_EQ(mark, 9);
  SInt32 count = 100;
  // Only the 9 bytes of the second line follow mark 9, so asking for 100 moves 9.
  EXPECT_EQ(FSRead(refNum, &count, buffer), eofErr);
  EXPECT_EQ(count, 9);
  // The file is 18 bytes, so the mark goes to 14 and the write replaces its last four bytes.
  // SetEOF then cuts the file to 13 bytes.
  ASSERT_EQ(SetFPos(refNum, fsFromLEOF, -4), noErr);
  count = 4;
  ASSERT_EQ(FSWrite(refNum, &count, "TWO\n"), noErr);
  ASSERT_EQ(SetEOF(refNum, 13), noErr);
  SInt32 length = 0;
  ASSERT_EQ(GetEOF(refNum, &length), noErr);
  EXPECT_EQ(length, 13);
  count = 4096;
  // All 4096 bytes are reported reserved, yet the end of file stays at 13, as the contents after
  // closing show.
  ASSERT_EQ(Allocate(refNum, &count), noErr);
  EXPECT_EQ(count, 4096);
  ASSERT_EQ(FSClose(refNum), noErr);
  EXPECT_EQ(FileContents(path), "line one\nline");

  ASSERT_EQ(FSpOpenDF(&file, fsRdPerm, &refNum), noErr);
  count = 1;
  // Opened read-only, both writing and setting the end of file answer wrPermErr.
  EXPECT_EQ(FSWrite(refNum, &count, "x"), wrPermErr);
  EXPECT_EQ(SetEOF(refNum, 0), wrPermErr);
  FSClose(refNum);
}

// An asynchronous read stays pending (ioResult positive) until its bytes come.
TEST(ForkIO, AsynchronousReadsArePendingUntilDone) {
  TempFolder folder;
  const std::string pipe = folder / "pipe";
  // A named pipe holds no bytes until something writes to it, so the read cannot finish before the
  // test allows it.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const FSSpec file = FileSpecOf(pipe);
  SInt16 refNum = 0;
  ASSERT_EQ(FSpOpenDF(&file, fsRdWrPerm, &refNum), noErr);
  char buffer[5] = {};
  ParamBlockRec block{};
  block.ioParam.ioRefNum = refNum;
  block.ioParam.ioBuffer = buffer;
  block.ioParam.ioReqCount = 5;
  ASSERT_EQ(PBReadAsync(&block), noErr);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // ioResult is loaded atomically because the transfer may set it while the test reads it. After
  // 50 ms with nothing written, it must still be positive.
  EXPECT_GT(__atomic_load_n(&block.ioParam.ioResult, __ATOMIC_ACQUIRE), 0);
  // Writing the five bytes asked for lets the read complete; the loop then waits until ioResult is
  // no longer positive.
  std::ofstream(pipe) << "bytes";
  while (__atomic_load_n(&block.ioParam.ioResult, __ATOMIC_ACQUIRE) > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const OSErr result = block.ioParam.ioResult;
  EXPECT_EQ(result, noErr);
  EXPECT_EQ(std::string(buffer, 5), "bytes");
  FSClose(refNum);
}

}  // namespace
