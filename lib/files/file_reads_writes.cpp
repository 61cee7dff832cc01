/*
 * Wraps the platform's parameter-block reads and writes of an open fork. Each public call fills
 * one block with the reference number, a position mode carrying a cache hint, the offset, the
 * count and the buffer. It then runs the block synchronously, asynchronously with a polling loop,
 * or asynchronously through the global give-time hook. The delimiter and text readers read at the
 * mark and search the bytes in memory. On a match they set the mark absolutely, just after it.
 */
#include "lib/files/file_reads_writes.h"

#include "lib/strings/text_block_match.h"
#include "platform/core/clock.h"
#include "platform/events/event_queue.h"

#include <chrono>
#include <cstring>
#include <thread>

// Shared by the whole process. FSWriteWithOptions reads the hook pointer once per call, and the
// context at each call of the hook.
FSGiveTimeProcPtr gFSGiveTimeProc = nullptr;
void *gFSGiveTimeContextPtr = nullptr;

namespace {

// Counted in TickCount units. The idle work waits at least this many ticks between runs.
constexpr UInt32 kIdleIntervalTicks = 10;

OSErr ResultOf(const ParamBlockRec &block) {
  // The field is set by whatever completes the asynchronous call, so it is loaded atomically with
  // acquire order. The loops below treat a positive value as still pending.
  return __atomic_load_n(&block.ioParam.ioResult, __ATOMIC_ACQUIRE);
}

ParamBlockRec Transfer(SInt16 refNum, SInt16 positionMode, SInt32 positionOffset, SInt32 count,
                       const void *buffer) {
  ParamBlockRec block{};
  block.ioParam.ioRefNum = refNum;
  block.ioParam.ioPosMode = positionMode;
  block.ioParam.ioPosOffset = positionOffset;
  block.ioParam.ioReqCount = count;
  // const is cast away only so that one helper can fill the block for both reads and writes.
  block.ioParam.ioBuffer = static_cast<Ptr>(const_cast<void *>(buffer));
  return block;
}

SInt16 WithHint(SInt16 positionMode, bool pleaseCache) {
  // Exactly one of the two hint masks is OR'd into the position mode.
  return static_cast<SInt16>(positionMode | (pleaseCache ? pleaseCacheMask : noCacheMask));
}

OSErr DontCache(SInt16 refNum, SInt32 *count, const void *buffer, bool write) {
  if (count == nullptr) return paramErr;
  ParamBlockRec block = Transfer(refNum, WithHint(fsAtMark, false), 0, *count, buffer);
  const OSErr result = write ? PBWriteSync(&block) : PBReadSync(&block);
  *count = block.ioParam.ioActCount;
  return result;
}

// Runs an asynchronous transfer, doing the idle work at most every 10 ticks
// until it completes. Between checks the thread sleeps briefly instead of
// spinning on the result field.
OSErr Yielding(ParamBlockRec &block, bool write, UInt32 flags, FSTransferIdleProcPtr idleProc,
               void *idleValue) {
  const OSErr started = write ? PBWriteAsync(&block) : PBReadAsync(&block);
  if (started != noErr) return started;
  // Starting at 0 makes the idle work run on the first pass. After that it runs once at least 10
  // ticks have passed: a run at tick 100 sets the next for 110.
  UInt32 nextIdle = 0;
  while (ResultOf(block) > 0) {
    const UInt32 now = TickCount();
    if (now >= nextIdle) {
      if (idleProc != nullptr) idleProc(idleValue);
      if ((flags & kFSTransferYieldThreads) != 0) std::this_thread::yield();
      if ((flags & kFSTransferRunEvents) != 0) {
        EventRecord event{};
        WaitNextEvent(0, &event, 0, nullptr);
      }
      nextIdle = now + kIdleIntervalTicks;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return ResultOf(block);
}

// Moves the mark to an absolute position.
OSErr MarkAt(SInt16 refNum, SInt64 position) {
  return FSSetForkPosition(refNum, fsFromStart, position);
}

}  // namespace

extern "C" OSErr FSReadDontCache(SInt16 refNum, SInt32 *count, void *buffer) {
  return DontCache(refNum, count, buffer, false);
}

extern "C" OSErr FSWriteDontCache(SInt16 refNum, SInt32 *count, const void *data) {
  return DontCache(refNum, count, data, true);
}

extern "C" OSErr FSWriteWithOptions(UInt32 flags, SInt16 refNum, SInt32 count, const void *data,
                                    SInt32 *outWritten) {
  ParamBlockRec block =
      Transfer(refNum, WithHint(fsAtMark, (flags & kFSTransferPleaseCache) != 0), 0, count, data);
  const FSGiveTimeProcPtr giveTime = gFSGiveTimeProc;
  OSErr result = noErr;
  // A missing hook or the synchronous flag makes the write synchronous. The flag therefore wins
  // over an installed hook.
  if (giveTime == nullptr || (flags & kFSWriteSynchronous) != 0) {
    result = PBWriteSync(&block);
  } else {
    result = PBWriteAsync(&block);
    if (result == noErr) {
      while (ResultOf(block) > 0) giveTime(&block, gFSGiveTimeContextPtr);
      result = ResultOf(block);
    }
  }
  if (outWritten != nullptr) *outWritten = block.ioParam.ioActCount;
  return result;
}

extern "C" OSErr FSReadYield(SInt16 refNum, SInt16 positionMode, SInt32 positionOffset,
                             SInt32 count, SInt32 *outRead, UInt32 flags, void *buffer,
                             FSTransferIdleProcPtr idleProc, void *idleValue) {
  ParamBlockRec block =
      Transfer(refNum, WithHint(positionMode, (flags & kFSTransferPleaseCache) != 0),
               positionOffset, count, buffer);
  const OSErr result = Yielding(block, false, flags, idleProc, idleValue);
  if (outRead != nullptr) *outRead = block.ioParam.ioActCount;
  return result;
}

extern "C" OSErr FSWriteYield(SInt16 refNum, SInt16 positionMode, SInt32 positionOffset,
                              SInt32 count, UInt32 flags, const void *data,
                              FSTransferIdleProcPtr idleProc, void *idleValue) {
  ParamBlockRec block =
      Transfer(refNum, WithHint(positionMode, (flags & kFSTransferPleaseCache) != 0),
               positionOffset, count, data);
  return Yielding(block, true, flags, idleProc, idleValue);
}

extern "C" OSErr FSReadUntilDelimiter(SInt16 refNum, void *buffer, SInt32 *count, char delimiter,
                                      Boolean *found) {
  if (count == nullptr || found == nullptr) return paramErr;
  *found = false;
  SInt64 start = 0;
  if (const OSErr error = FSGetForkPosition(refNum, &start); error != noErr) return error;
  const OSErr result = FSRead(refNum, count, buffer);
  if (result != noErr && result != eofErr) return result;
  // Only the bytes actually read are searched, and only for the first delimiter. An empty read is
  // not searched at all.
  const void *at = *count > 0 ? std::memchr(buffer, delimiter, static_cast<size_t>(*count)) : nullptr;
  if (at == nullptr) {
    *count = 0;
    return result;
  }
  *count = static_cast<SInt32>(static_cast<const char *>(at) - static_cast<const char *>(buffer));
  *found = true;
  // Example: the mark is at 10 and the read gets "ab\ncd" with delimiter '\n'. *count becomes 2
  // and the mark goes to 10 + 2 + 1 = 13. The bytes "cd" after the delimiter are read again by the
  // next call.
  return MarkAt(refNum, start + *count + 1);
}

extern "C" OSErr FSReadUntilText(SInt16 refNum, void *buffer, SInt32 *count, const void *pattern,
                                 SInt32 patternLength, Boolean *found) {
  if (count == nullptr || found == nullptr || buffer == nullptr || pattern == nullptr ||
      patternLength <= 0) {
    return paramErr;
  }
  *found = false;
  const SInt32 size = *count;
  // The buffer must hold at least one whole pattern, or a match could never fit in it.
  if (size < patternLength) return paramErr;
  SInt64 start = 0;
  if (const OSErr error = FSGetForkPosition(refNum, &start); error != noErr) return error;
  char *bytes = static_cast<char *>(buffer);
  const auto *wanted = static_cast<const char *>(pattern);
  // The last patternLength - 1 bytes of each piece are kept at the front of the
  // next one, so that a match split between two reads is still seen.
  SInt64 bufferStart = start;
  SInt32 kept = 0;
  OSErr result = noErr;
  while (result == noErr) {
    // Each read fills only the space after the kept bytes.
    SInt32 got = size - kept;
    result = FSRead(refNum, &got, bytes + kept);
    if (result != noErr && result != eofErr) break;
    const SInt32 filled = kept + got;
    const UInt32 at = SearchTextBlock(bytes, static_cast<UInt32>(filled), wanted,
                                      static_cast<UInt32>(patternLength), 0, CompareTextBlock);
    if (at != static_cast<UInt32>(kTextBlockNotFound)) {
      *found = true;
      *count = static_cast<SInt32>(at) + patternLength;
      // The position of the match counts from the buffer's start, which lies bufferStart bytes
      // into the fork. Example: with an 8-byte buffer and "xyz", a first read with no match keeps
      // 2 bytes and bufferStart grows by 6. A match then found at 1 gives *count 4 and sets the
      // mark at start + 6 + 4.
      return MarkAt(refNum, bufferStart + *count);
    }
    // End of file is decided only after the search, so a final short read is still searched.
    // Setting eofErr ends the loop.
    if (got == 0) result = eofErr;
    // Fewer than patternLength - 1 bytes are kept when less than that has been read in total.
    kept = std::min(filled, patternLength - 1);
    std::memmove(bytes, bytes + filled - kept, static_cast<size_t>(kept));
    bufferStart += filled - kept;
  }
  const OSErr moved = MarkAt(refNum, start);
  *count = 0;
  // An error from reading takes precedence over a failure to move the mark back.
  return result != noErr ? result : moved;
}
