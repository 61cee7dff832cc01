/*
 * Tests the buffer and fork routines against real files in temporary folders, reading each file
 * back whole to check it. The areas covered are shifting a file's tail, undoing a shift whose
 * write fails, buffer sizing, fork copying and skipping, formatted printing, line ending
 * conversion, device paths and the C stream bridges.
 */
#include "lib/files/file_buffers.h"

#include "platform/files/fork_io.h"
#include "platform/memory/handles.h"
#include "platform/memory/zones.h"
#include "tests/support/file_contents.hpp"
#include "tests/support/file_references.hpp"
#include "tests/support/private_mounts.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <string>

namespace {

using vigil::testing::FileContents;
using vigil::testing::FileSpecOf;
using vigil::testing::TempFolder;

// The fork is closed whether or not the shift succeeds, so no case leaves a file open. A failure
// to open is returned in place of the shift's result.
OSErr Shift(const std::string &path, SInt32 offset, SInt32 shift) {
  const FSSpec file = FileSpecOf(path);
  SInt16 refNum = 0;
  if (const OSErr error = FSpOpenDF(&file, fsRdWrPerm, &refNum); error != noErr) return error;
  const OSErr result = FSShiftData(nullptr, refNum, offset, shift);
  FSClose(refNum);
  return result;
}

TEST(FileBuffers, ShiftingTheTailOpensAndClosesGaps) {
  struct Case {
    SInt32 offset, shift;
    std::string expected;
  };
  // Each case starts from "abcdefghij". At offset 4 with shift 2, "abcd" stays, "efghij" moves two
  // bytes on and the old "ef" remains in the gap. Shift -2 drops "cd". Offset 10 is the end of the
  // file, and the contents are expected unchanged.
  for (const Case &c : {Case{4, 2, "abcdefefghij"}, Case{4, -2, "abefghij"}, Case{10, 3, "abcdefghij"}}) {
    TempFolder folder;
    const std::string path = folder.File("file", "abcdefghij");
    ASSERT_EQ(Shift(path, c.offset, c.shift), noErr);
    EXPECT_EQ(FileContents(path), c.expected) << c.offset << " " << c.shift;
  }
}

// A size limit stops the tail's write part way: the file is put back whole.
TEST(FileBuffers, ATailMoveThatFailsPartWayLosesNothing) {
  TempFolder folder;
  std::string contents;
  for (int i = 0; i < 20000; ++i) contents += static_cast<char>('a' + i % 26);
  const std::string path = folder.File("file", contents);
  const int status = vigil::testing::RunInChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    // The file may grow by only 4096 bytes beyond its 20000, less than the 8192-byte shift, so the
    // move must fail part way. SIGXFSZ is ignored so that the write over the limit reports an
    // error rather than ending the process.
    const rlimit limit{20000 + 4096, 20000 + 4096};
    VIGIL_CHILD_CHECK(setrlimit(RLIMIT_FSIZE, &limit) == 0);
    VIGIL_CHILD_CHECK(Shift(path, 100, 8192) == dskFulErr);
    VIGIL_CHILD_CHECK(FileContents(path) == contents);
    return 0;
  });
  EXPECT_EQ(status, 0);
}

TEST(FileBuffers, BuffersCopiesAndSkips) {
  Handle release = nullptr;
  void *buffer = nullptr;
  Size size = 0;
  ASSERT_EQ(FSCreateFileBuffer(10000, nullptr, nullptr, 0, &release, &buffer, &size), noErr);
  // 10000 bytes round up to the next 4 KiB multiple: 3 × 4096 = 12288.
  EXPECT_EQ(size, 12288);
  EXPECT_EQ(FSDeleteFileBuffer(release), noErr);
  char own[8192];
  // The caller's buffer comes back with its full 8192 bytes, not the 100 asked for, and the marker
  // is handed back as the block to release.
  ASSERT_EQ(FSCreateFileBuffer(100, nullptr, own, sizeof own, &release, &buffer, &size), noErr);
  EXPECT_EQ(release, kFSFileBufferCallerMarker);
  EXPECT_EQ(buffer, own);
  EXPECT_EQ(size, 8192);

  TempFolder folder;
  std::string data;
  for (int i = 0; i < 10000; ++i) data += static_cast<char>(i % 251);
  folder.File("source", data);
  folder.File("copy");
  const FSSpec source = FileSpecOf(folder / "source");
  const FSSpec copy = FileSpecOf(folder / "copy");
  SInt16 from = 0, to = 0;
  ASSERT_EQ(FSpOpenDF(&source, fsRdPerm, &from), noErr);
  ASSERT_EQ(FSpOpenDF(&copy, fsRdWrPerm, &to), noErr);
  char piece[4096];
  EXPECT_EQ(FSCopyForkData(from, to, 10000, piece, sizeof piece), noErr);
  // A buffer of zero bytes can carry nothing, so the copy is refused with paramErr.
  EXPECT_EQ(FSCopyForkData(from, to, 1, piece, 0), paramErr);
  UInt32 actual = 0;
  ASSERT_EQ(FSSetForkPosition(from, fsFromStart, 0), noErr);
  // Only the first 40 of the 100 skipped bytes land in the buffer, but the mark still advances by
  // all 100.
  ASSERT_EQ(FSReadForkSkip(from, fsAtMark, 0, 100, 40, piece, &actual), noErr);
  EXPECT_EQ(actual, 40u);
  SInt64 mark = 0;
  ASSERT_EQ(FSGetForkPosition(from, &mark), noErr);
  EXPECT_EQ(mark, 100);
  EXPECT_EQ(FSPrintF(-1, "x"), -1);
  // The expanded text is far longer than the format. It lands at the mark, just after the 10000
  // copied bytes.
  EXPECT_EQ(FSPrintF(to, "%s and %d", "a long text that is longer than it looks", 42), noErr);
  FSClose(from);
  FSClose(to);
  EXPECT_EQ(FileContents(folder / "copy"), data + "a long text that is longer than it looks and 42");

  folder.File("lines", "a\r\nb");
  const FSSpec lines = FileSpecOf(folder / "lines");
  // The type value 3 turns CRLF into LF here, as the expected contents show.
  ASSERT_EQ(FSpChangeLineEndings(&lines, 3), noErr);
  EXPECT_EQ(FileContents(folder / "lines"), "a\nb");
}

// Temporary memory with room for only a little: the buffer is halved until one fits.
TEST(FileBuffers, BuffersShrinkToTheMemoryThere) {
  // The zone's limit is saved and restored at the end, because the limits set below would starve
  // later allocations from it.
  const Size oldLimit = ZoneGetLimit(TempZone());
  // Room for 5000 more bytes: 8000 rounds to 8192, which fails, and halving gives 4096, which
  // fits. So temporary memory is used even though a 1000-byte caller buffer is offered.
  ZoneSetLimit(TempZone(), ZoneBytesInUse(TempZone()) + 5000);
  char own[1000];
  Handle release = nullptr;
  void *buffer = nullptr;
  Size size = 0;
  EXPECT_EQ(FSCreateFileBuffer(8000, nullptr, own, sizeof own, &release, &buffer, &size), noErr);
  EXPECT_EQ(size, 4096);
  EXPECT_NE(release, kFSFileBufferCallerMarker);
  FSDeleteFileBuffer(release);
  ZoneSetLimit(TempZone(), ZoneBytesInUse(TempZone()));
  // With no room at all and no caller buffer, there is nothing to fall back on, and the answer is
  // memFullErr.
  EXPECT_EQ(FSCreateFileBuffer(8000, nullptr, nullptr, 0, &release, &buffer, &size), memFullErr);
  ZoneSetLimit(TempZone(), oldLimit);
}

TEST(FileBuffers, DeviceNodesAndStreams) {
  char node[256] = {};
  const OSErr result = FSGetVolumeUnixDevNode(-1, node);
  // Either answer is accepted, because the volume asked for may have no device.
  if (result == noErr) {
    EXPECT_EQ(std::string(node).substr(0, 5), "/dev/");
  } else {
    EXPECT_EQ(result, ioErr);  // a root file system without a device (an overlay, say)
  }
  EXPECT_EQ(FSGetVolumeUnixDevNode(-32000, node), nsvErr);

  TempFolder folder;
  const FSSpec file = FileSpecOf(folder.File("file", "stream"));
  FILE *stream = FSp_fopen_compat(&file, "r+");
  ASSERT_NE(stream, nullptr);
  char buffer[6];
  // The first read takes all six bytes of "stream". The second meets the end of the file and
  // answers -1. The write then lands at the end, giving "streamend".
  EXPECT_EQ(FRead(stream, 6, buffer), 0);
  EXPECT_EQ(FRead(stream, 1, buffer), -1);
  EXPECT_EQ(FWrite(stream, 3, "end"), 0);
  std::fclose(stream);
  EXPECT_EQ(FileContents(folder / "file"), "streamend");
}

}  // namespace
