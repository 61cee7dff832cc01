/*
 * Tests the transfers against a named pipe and a temporary file. One test paces a yielding read's
 * idle work while a pipe read is pending. The other checks writes with hints, the give-time hook
 * and the synchronous flag by reading the file back.
 */
#include "lib/files/file_reads_writes.h"

#include "platform/core/clock.h"
#include "tests/support/file_contents.hpp"
#include "tests/support/file_references.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using vigil::testing::FileContents;
using vigil::testing::FileSpecOf;
using vigil::testing::TempFolder;

// Records the tick of each idle call, so that the gaps between consecutive calls can be checked.
void RecordTick(void *value) { static_cast<std::vector<UInt32> *>(value)->push_back(TickCount()); }

// A read from a pipe stays pending until a writer comes half a second later;
// meanwhile the idle routine runs, never twice within 10 ticks.
TEST(FileReadsWrites, IdleWorkRunsAtMostEveryTenTicksWhileAReadIsPending) {
  TempFolder folder;
  const std::string pipe = folder / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const FSSpec file = FileSpecOf(pipe);
  SInt16 refNum = 0;
  ASSERT_EQ(FSpOpenDF(&file, fsRdWrPerm, &refNum), noErr);
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::ofstream(pipe) << "late";
  });
  std::vector<UInt32> ticks;
  char buffer[4];
  SInt32 read = 0;
  EXPECT_EQ(FSReadYield(refNum, fsAtMark, 0, 4, &read, kFSTransferRunEvents | kFSTransferYieldThreads,
                        buffer, RecordTick, &ticks),
            noErr);
  writer.join();
  FSClose(refNum);
  EXPECT_EQ(read, 4);
  EXPECT_EQ(std::string(buffer, 4), "late");
  ASSERT_GE(ticks.size(), 2u);
  EXPECT_LE(ticks.size(), 5u);  // 30 ticks at most six times a second
  // Each pair of neighbouring idle calls must be at least 10 ticks apart.
  for (size_t i = 1; i < ticks.size(); ++i) EXPECT_GE(ticks[i] - ticks[i - 1], 10u);
}

struct GiveTimeCalls {
  int calls = 0;
};

void CountGiveTime(ParmBlkPtr, void *context) {
  ++static_cast<GiveTimeCalls *>(context)->calls;
  // FSWriteWithOptions calls the hook back to back while a write is pending, so the sleep keeps
  // the test from spinning.
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(FileReadsWrites, WritesWithHintsAndTheGiveTimeHook) {
  TempFolder folder;
  const FSSpec file = FileSpecOf(folder.File("file"));
  SInt16 refNum = 0;
  ASSERT_EQ(FSpOpenDF(&file, fsRdWrPerm, &refNum), noErr);
  SInt32 count = 5;
  ASSERT_EQ(FSWriteDontCache(refNum, &count, "first"), noErr);
  GiveTimeCalls calls;
  // The hook is global, so it is installed only for these writes and cleared before the yielding
  // write that follows.
  gFSGiveTimeProc = CountGiveTime;
  gFSGiveTimeContextPtr = &calls;
  const std::string big(1 << 20, 'b');
  SInt32 written = 0;
  // Flags of 0 with a hook installed take the asynchronous path for this 1 MiB write.
  EXPECT_EQ(FSWriteWithOptions(0, refNum, static_cast<SInt32>(big.size()), big.data(), &written), noErr);
  EXPECT_EQ(written, static_cast<SInt32>(big.size()));
  // The synchronous flag bypasses the hook, even though the hook is still installed.
  EXPECT_EQ(FSWriteWithOptions(kFSWriteSynchronous, refNum, 4, "last", nullptr), noErr);
  gFSGiveTimeProc = nullptr;
  gFSGiveTimeContextPtr = nullptr;
  // Writes at offset 0 over "first" and leaves the rest of the file as it was.
  ASSERT_EQ(FSWriteYield(refNum, fsFromStart, 0, 5, kFSTransferPleaseCache, "FIRST", nullptr, nullptr), noErr);
  ASSERT_EQ(SetFPos(refNum, fsFromStart, 0), noErr);
  char head[5];
  count = 5;
  ASSERT_EQ(FSReadDontCache(refNum, &count, head), noErr);
  EXPECT_EQ(std::string(head, 5), "FIRST");
  FSClose(refNum);
  EXPECT_EQ(FileContents(folder / "file"), "FIRST" + big + "last");
}

}  // namespace
