/*
 * Exercises the handle calls through their C interface within one process, so the tests share the
 * application and temporary zones. Byte counts are therefore compared with those read before, and
 * each zone limit is scoped to the block that needs it. The last tests check that handles are
 * recognised by address across several blocks of records, and that threads working at once keep
 * their own handles.
 */
#include "platform/memory/handles.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/core/result_codes.h"
#include "platform/memory/zone_limit.hpp"
#include "platform/memory/zones.h"

namespace {

using vigil::platform::ScopedZoneLimit;

TEST(Handles, NewHandleGivesARelocatableBlockOfTheSize) {
  Handle h = NewHandle(10);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(MemError(), noErr);
  EXPECT_NE(*h, nullptr);
  EXPECT_EQ(GetHandleSize(h), 10);
  EXPECT_EQ(HGetState(h), 0);
  DisposeHandle(h);
  EXPECT_EQ(MemError(), noErr);

  // A size of 0 still gets a master pointer, unlike a purged handle, whose master pointer is null.
  Handle empty = NewHandle(0);
  ASSERT_NE(empty, nullptr);
  EXPECT_NE(*empty, nullptr);
  EXPECT_EQ(GetHandleSize(empty), 0);
  DisposeHandle(empty);
}

TEST(Handles, NewHandleClearZeroFills) {
  Handle h = NewHandleClear(4096);
  ASSERT_NE(h, nullptr);
  for (Size i = 0; i < 4096; ++i) ASSERT_EQ((*h)[i], 0);
  DisposeHandle(h);
}

TEST(Handles, SizesAreAccountedInTheirZone) {
  Size appBefore = ZoneBytesInUse(ApplicationZone());
  Size tempBefore = ZoneBytesInUse(TempZone());
  Handle app = NewHandle(1000);
  // Starts non-zero so that the check below sees TempNewHandle write noErr.
  OSErr error = 1;
  Handle temp = TempNewHandle(300, &error);
  ASSERT_NE(app, nullptr);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(error, noErr);
  EXPECT_EQ(ZoneBytesInUse(ApplicationZone()), appBefore + 1000);
  EXPECT_EQ(ZoneBytesInUse(TempZone()), tempBefore + 300);
  // The zone count follows the size down: 1000 bytes become 10.
  SetHandleSize(app, 10);
  EXPECT_EQ(ZoneBytesInUse(ApplicationZone()), appBefore + 10);
  DisposeHandle(app);
  DisposeHandle(temp);
  EXPECT_EQ(ZoneBytesInUse(ApplicationZone()), appBefore);
  EXPECT_EQ(ZoneBytesInUse(TempZone()), tempBefore);
}

TEST(Handles, AllocationsFailAtTheZoneLimit) {
  {
    // A 100-byte limit admits a handle of exactly 100 bytes and then not a single byte more.
    ScopedZoneLimit limit(ApplicationZone(), 100);
    EXPECT_EQ(NewHandle(101), nullptr);
    EXPECT_EQ(MemError(), memFullErr);
    EXPECT_EQ(NewHandleClear(101), nullptr);
    Handle h = NewHandle(100);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(NewHandle(1), nullptr);
    DisposeHandle(h);
  }
  ScopedZoneLimit limit(TempZone(), 50);
  OSErr error = noErr;
  EXPECT_EQ(TempNewHandle(51, &error), nullptr);
  EXPECT_EQ(error, memFullErr);
  EXPECT_EQ(TempNewHandle(51, nullptr), nullptr);
}

TEST(Handles, BadSizesAndHandlesAreRefused) {
  EXPECT_EQ(NewHandle(-1), nullptr);
  EXPECT_EQ(MemError(), memSCErr);
  EXPECT_EQ(GetHandleSize(nullptr), 0);
  EXPECT_EQ(MemError(), nilHandleErr);
  // An address that points at a pointer but is no record's master field: every call refuses it
  // with memWZErr.
  char notABlock = 0;
  Ptr master = &notABlock;
  Handle stranger = &master;
  EXPECT_EQ(GetHandleSize(stranger), 0);
  EXPECT_EQ(MemError(), memWZErr);
  SetHandleSize(stranger, 10);
  EXPECT_EQ(MemError(), memWZErr);
  DisposeHandle(stranger);
  EXPECT_EQ(MemError(), memWZErr);
  HLock(nullptr);
  EXPECT_EQ(MemError(), nilHandleErr);

  Handle h = NewHandle(4);
  // A negative size is refused and the 4 bytes stay.
  SetHandleSize(h, -1);
  EXPECT_EQ(MemError(), memSCErr);
  EXPECT_EQ(GetHandleSize(h), 4);
  DisposeHandle(h);
  DisposeHandle(h);  // a second dispose is refused, not a double free
  EXPECT_EQ(MemError(), memWZErr);
}

TEST(Handles, GrowingMovesAnUnlockedBlockAndKeepsItsBytes) {
  Handle h = NewHandle(8);
  std::memcpy(*h, "abcdefgh", 8);
  Ptr before = *h;
  // Growing from 8 bytes to 65536 moves the unlocked block and carries the first 8 bytes over;
  // shrinking to 3 keeps their prefix.
  SetHandleSize(h, 1 << 16);
  ASSERT_EQ(MemError(), noErr);
  EXPECT_NE(*h, before);
  EXPECT_EQ(std::memcmp(*h, "abcdefgh", 8), 0);
  EXPECT_EQ(GetHandleSize(h), 1 << 16);
  SetHandleSize(h, 3);
  EXPECT_EQ(GetHandleSize(h), 3);
  EXPECT_EQ(std::memcmp(*h, "abc", 3), 0);
  DisposeHandle(h);
}

TEST(Handles, ALockedBlockThatWouldHaveToMoveCannotGrow) {
  Handle h = NewHandle(16);
  std::memcpy(*h, "0123456789abcdef", 16);
  HLock(h);
  Ptr pinned = *h;
  Size used = ZoneBytesInUse(ApplicationZone());
  // The locked block would have to move to reach 1 MiB, so the call fails and leaves the size, the
  // master pointer and the zone count as they were.
  SetHandleSize(h, 1 << 20);
  EXPECT_EQ(MemError(), memFullErr);
  EXPECT_EQ(GetHandleSize(h), 16);
  EXPECT_EQ(*h, pinned);
  EXPECT_EQ(ZoneBytesInUse(ApplicationZone()), used);
  // Shrinking, and growing back within the block, happen in place.
  SetHandleSize(h, 4);
  EXPECT_EQ(MemError(), noErr);
  // Growing back to 16 stays within the block the handle already had, so it is allowed while
  // locked.
  SetHandleSize(h, 16);
  EXPECT_EQ(MemError(), noErr);
  EXPECT_EQ(*h, pinned);
  EXPECT_EQ(std::memcmp(*h, "0123", 4), 0);
  HUnlock(h);
  SetHandleSize(h, 1 << 20);
  EXPECT_EQ(MemError(), noErr);
  DisposeHandle(h);
}

TEST(Handles, GrowingPastTheZoneLimitFailsAndKeepsTheBlock) {
  Handle h = NewHandle(10);
  ScopedZoneLimit limit(ApplicationZone(), 5);
  // In this test the limit of 5 admits growth by at most 5 bytes from 10: 16 is refused with the
  // size kept, and 15 fits.
  SetHandleSize(h, 16);
  EXPECT_EQ(MemError(), memFullErr);
  EXPECT_EQ(GetHandleSize(h), 10);
  SetHandleSize(h, 15);
  EXPECT_EQ(MemError(), noErr);
  DisposeHandle(h);
}

TEST(Handles, StateBitsAreKeptAndOnlyTheDefinedOnes) {
  Handle h = NewHandle(1);
  HLock(h);
  EXPECT_EQ(UInt8(HGetState(h)), kHandleStateLocked);
  HPurge(h);
  EXPECT_EQ(UInt8(HGetState(h)), kHandleStateLocked | kHandleStatePurgeable);
  HUnlock(h);
  HNoPurge(h);
  EXPECT_EQ(HGetState(h), 0);
  HSetState(h, SInt8(0xFF));
  EXPECT_EQ(UInt8(HGetState(h)), kHandleStateLocked | kHandleStatePurgeable | kHandleStateResource);
  // Setting the resource bit alone replaces the whole byte, so locked and purgeable are cleared.
  HSetState(h, kHandleStateResource);
  EXPECT_EQ(HGetState(h), kHandleStateResource);
  DisposeHandle(h);
}

TEST(Handles, MaxMemPurgesUnlockedPurgeableBlocksOnly) {
  Handle purgeable = NewHandle(64);
  Handle pinned = NewHandle(64);
  Handle kept = NewHandle(64);
  HPurge(purgeable);
  HPurge(pinned);
  // pinned is purgeable but locked, and kept is not purgeable, so only purgeable may be purged.
  HLock(pinned);
  long total = 0, contig = 0;
  PurgeSpace(&total, &contig);
  EXPECT_EQ(*purgeable != nullptr, true);  // PurgeSpace only measures
  EXPECT_EQ(total, contig);
  Size grow = 1;
  MaxMem(&grow);
  EXPECT_EQ(grow, 0);
  EXPECT_EQ(*purgeable, nullptr);
  // A purged handle keeps its record: its size reads 0 and resizing fails, both with nilHandleErr,
  // while disposing of it succeeds.
  EXPECT_EQ(GetHandleSize(purgeable), 0);
  EXPECT_EQ(MemError(), nilHandleErr);
  SetHandleSize(purgeable, 8);
  EXPECT_EQ(MemError(), nilHandleErr);
  EXPECT_NE(*pinned, nullptr);
  EXPECT_NE(*kept, nullptr);
  DisposeHandle(purgeable);
  EXPECT_EQ(MemError(), noErr);
  DisposeHandle(pinned);
  DisposeHandle(kept);
}

TEST(Handles, RecoverHandleFindsTheHandleOfABlockStart) {
  Handle h = NewHandle(32);
  EXPECT_EQ(RecoverHandle(*h), h);
  // Only a block's start maps back; a pointer one byte in does not.
  EXPECT_EQ(RecoverHandle(*h + 1), nullptr);
  EXPECT_EQ(MemError(), memWZErr);
  EXPECT_EQ(RecoverHandle(nullptr), nullptr);
  const Ptr before = *h;
  SetHandleSize(h, 1 << 16);  // moves
  EXPECT_EQ(RecoverHandle(*h), h);
  // After a move the old start maps to nothing, and after disposal the last start maps to nothing
  // either.
  EXPECT_EQ(RecoverHandle(before), nullptr);
  const Ptr last = *h;
  DisposeHandle(h);
  EXPECT_EQ(RecoverHandle(last), nullptr);
}

// Thousands of handles, in several blocks of records, are each known by their
// address; addresses beside a handle, and disposed handles, are refused.
TEST(Handles, EveryHandleIsKnownAndNoAddressBesideOne) {
  std::vector<Handle> handles;
  // Blocks of 256, 512 and 1024 records hold only 1792, so 3000 handles in use at once span at
  // least four blocks.
  for (Size i = 0; i < 3000; ++i) handles.push_back(NewHandle(i % 7));
  for (Size i = 0; i < 3000; ++i) ASSERT_EQ(GetHandleSize(handles[i]), i % 7) << i;
  for (Handle h : {handles.front(), handles[1500], handles.back()}) {
    char *address = reinterpret_cast<char *>(h);
    // No offset is a multiple of 64, the spacing of records, so each address falls inside some
    // record or outside every block.
    for (const ptrdiff_t offset : {1, 8, -8, 24, 4100}) {
      GetHandleSize(reinterpret_cast<Handle>(address + offset));
      EXPECT_EQ(MemError(), memWZErr) << offset;
    }
  }
  // Every second handle is disposed of: its record is freed and its address refused, while the
  // others stay known.
  for (size_t i = 0; i < handles.size(); i += 2) DisposeHandle(handles[i]);
  for (size_t i = 0; i < handles.size(); ++i) {
    GetHandleSize(handles[i]);
    ASSERT_EQ(MemError(), i % 2 == 0 ? memWZErr : noErr) << i;
  }
  for (size_t i = 1; i < handles.size(); i += 2) DisposeHandle(handles[i]);
}

// Threads making, growing and disposing of handles at once each find their own
// handles whole: the Memory Manager's records are changed by one at a time.
TEST(Handles, ThreadsWorkingAtOnceKeepTheirOwnHandles) {
  auto work = [](char mark, int *failures) {
    for (int round = 0; round < 200; ++round) {
      std::vector<Handle> handles;
      for (Size i = 1; i <= 20; ++i) {
        Handle h = NewHandle(i);
        // Each thread fills its handles with its own letter, so bytes from another thread or bytes
        // lost in a move count as failures.
        std::memset(*h, mark, static_cast<size_t>(i));
        handles.push_back(h);
      }
      for (Handle h : handles) {
        const Size size = GetHandleSize(h);
        SetHandleSize(h, size * 40);  // moves
        for (Size i = 0; i < size; ++i) *failures += (*h)[i] != mark;
        DisposeHandle(h);
      }
    }
  };
  // One counter per thread, so the threads share no counter.
  std::vector<int> failures(4);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back(work, static_cast<char>('a' + t), &failures[t]);
  for (std::thread &thread : threads) thread.join();
  EXPECT_EQ(failures, std::vector<int>(4));
}

}  // namespace
