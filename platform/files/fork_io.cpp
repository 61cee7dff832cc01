/*
 * Carries out the fork calls on forks already open under a number, for the classic calls, the
 * parameter-block calls and the 64-bit calls alike. Each entry point looks its fork up with
 * OpenForkOf, describes the byte range as a Transfer and hands it to ReadFork or WriteFork, which
 * split by kind. A data fork is its file descriptor, whose offset is the mark. A resource fork is
 * a byte vector shared by every open of the item under one mutex, with a mark of its own per open.
 * The parameter-block calls run the same path on the caller's thread or on a detached thread,
 * publishing ioResult when done.
 */
#include "platform/files/fork_io.h"

#include "platform/files/errno_result.hpp"
#include "platform/files/fork_access.hpp"
#include "platform/files/item_locator.hpp"
#include "platform/files/item_status.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

namespace vigil::files {
namespace {

// FSOpenFork opens the resource fork only under exactly this name, and FSGetResourceForkName
// answers it; the data fork's name is empty.
constexpr std::u16string_view kResourceForkName = u"RESOURCE_FORK";

// A fork's byte range as the calls ask for it: where to start and how many bytes.
struct Transfer {
  // Besides the position mode bits, the mode carries flags that only some paths read: noCacheMask
  // in ReadData, and the newline bits in RunParamBlock.
  UInt16 mode;
  SInt64 offset;
  uint64_t count;
};

// The position a mode and offset name, relative to a fork's mark and length.
// posErr before the start. A position past the end is left to the caller.
OSErr ResolvePosition(UInt16 mode, SInt64 offset, uint64_t mark, uint64_t length,
                      uint64_t *position) {
  // Worked case: fsFromLEOF on a 100-byte fork with offset -30 gives 70; offset -120 gives posErr.
  // fsFromMark with mark 40 and offset 5 gives 45.
  SInt64 base = 0;
  switch (mode & kFSPositionModeMask) {
    case fsAtMark: *position = mark; return noErr;
    case fsFromStart: base = 0; break;
    case fsFromLEOF: base = static_cast<SInt64>(length); break;
    // Any mode other than the three named ones counts from the mark.
    default: base = static_cast<SInt64>(mark); break;
  }
  // A negative offset may reach the start exactly (position 0) but not pass it.
  if (offset < 0 && -offset > base) return posErr;
  *position = static_cast<uint64_t>(base + offset);
  return noErr;
}

OSErr CheckWritable(const OpenFork &fork) { return fork.writable ? OSErr{noErr} : OSErr{wrPermErr}; }

// Data forks: the file descriptor's offset is the mark.

OSErr DataLength(int fd, uint64_t *length) {
  struct stat status {};
  // The length is read fresh on each call, so writes made through any descriptor are seen.
  if (::fstat(fd, &status) != 0) return ResultFromErrno(errno);
  *length = static_cast<uint64_t>(status.st_size);
  return noErr;
}

OSErr SeekData(int fd, uint64_t position) {
  // lseek takes a signed off_t, so a position above INT64_MAX cannot be named.
  if (position > static_cast<uint64_t>(INT64_MAX)) return posErr;
  return ::lseek(fd, static_cast<off_t>(position), SEEK_SET) < 0 ? ResultFromErrno(errno)
                                                                 : OSErr{noErr};
}

// Moves the data fork's mark for a transfer. A read past the end answers eofErr
// with the mark at the end; a stream only transfers at its mark.
OSErr PositionData(int fd, const Transfer &transfer, bool forWrite) {
  const UInt16 mode = transfer.mode & kFSPositionModeMask;
  // The transfer starts where the descriptor is: nothing to move or check.
  if (mode == fsAtMark) return noErr;
  const off_t current = ::lseek(fd, 0, SEEK_CUR);
  // ESPIPE means the descriptor cannot seek, as with a pipe: only a transfer from the mark with
  // offset 0 can go ahead there.
  if (current < 0 && errno == ESPIPE) {
    return mode == fsFromMark && transfer.offset == 0 ? OSErr{noErr} : OSErr{posErr};
  }
  if (current < 0) return ResultFromErrno(errno);
  uint64_t length = 0;
  if (const OSErr error = DataLength(fd, &length); error != noErr) return error;
  uint64_t position = 0;
  if (const OSErr error = ResolvePosition(transfer.mode, transfer.offset,
                                          static_cast<uint64_t>(current), length, &position);
      error != noErr) {
    return error;
  }
  // A write may start past the end (the file then grows with a gap); a read there only parks the
  // mark at the end.
  if (!forWrite && position > length) {
    if (const OSErr error = SeekData(fd, length); error != noErr) return error;
    return eofErr;
  }
  return SeekData(fd, position);
}

OSErr ReadData(int fd, const Transfer &transfer, uint8_t *buffer, uint64_t *moved) {
  *moved = 0;
  if (const OSErr error = PositionData(fd, transfer, false); error != noErr) return error;
  while (*moved < transfer.count) {
    // Each read asks for at most 1 GiB, so one request of any size becomes a loop of bounded
    // calls.
    const size_t chunk = static_cast<size_t>(std::min<uint64_t>(transfer.count - *moved, 1u << 30));
    const ssize_t got = ::read(fd, buffer + *moved, chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return ResultFromErrno(errno);
    // A return of 0 is the end of the file: the loop stops and the short count yields eofErr
    // below.
    if (got == 0) break;
    *moved += static_cast<uint64_t>(got);
  }
  if ((transfer.mode & noCacheMask) != 0 && *moved > 0) {
    // The bytes are not wanted again: let the page cache drop them first.
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    const auto count = static_cast<off_t>(*moved);
    // The range just read ends at the current offset; the check skips the advice when lseek failed
    // or the range would start before 0.
    if (end >= count) ::posix_fadvise(fd, end - count, count, POSIX_FADV_NOREUSE);
  }
  return *moved < transfer.count ? OSErr{eofErr} : OSErr{noErr};
}

OSErr WriteData(int fd, const Transfer &transfer, const uint8_t *data, uint64_t *moved) {
  *moved = 0;
  if (const OSErr error = PositionData(fd, transfer, true); error != noErr) return error;
  while (*moved < transfer.count) {
    const size_t chunk = static_cast<size_t>(std::min<uint64_t>(transfer.count - *moved, 1u << 30));
    const ssize_t wrote = ::write(fd, data + *moved, chunk);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return ResultFromWriteErrno(errno);
    // A write that moves nothing would loop forever, so it ends the transfer as a full disk.
    if (wrote == 0) return dskFulErr;
    *moved += static_cast<uint64_t>(wrote);
  }
  return noErr;
}

// Resource forks: bytes in memory, under the shared lock.

OSErr PositionResource(ResourceForkState &state, const Transfer &transfer, bool forWrite,
                       uint64_t *position) {
  // Callers hold the shared mutex: the length and the mark are read and set as one step.
  const uint64_t length = state.shared->bytes.size();
  if (const OSErr error = ResolvePosition(transfer.mode, transfer.offset, state.mark, length, position);
      error != noErr) {
    return error;
  }
  // As for data forks, a read starting past the end sets the mark to the end and answers eofErr,
  // while a write may start there.
  if (!forWrite && *position > length) {
    state.mark = *position = length;
    return eofErr;
  }
  state.mark = *position;
  return noErr;
}

OSErr ReadResource(ResourceForkState &state, const Transfer &transfer, uint8_t *buffer,
                   uint64_t *moved) {
  *moved = 0;
  std::lock_guard lock(state.shared->mutex);
  uint64_t position = 0;
  if (const OSErr error = PositionResource(state, transfer, false, &position); error != noErr) {
    return error;
  }
  const std::vector<uint8_t> &bytes = state.shared->bytes;
  *moved = std::min<uint64_t>(transfer.count, bytes.size() - position);
  std::copy_n(bytes.begin() + static_cast<ptrdiff_t>(position), *moved, buffer);
  state.mark = position + *moved;
  return *moved < transfer.count ? OSErr{eofErr} : OSErr{noErr};
}

OSErr WriteResource(ResourceForkState &state, const Transfer &transfer, const uint8_t *data,
                    uint64_t *moved) {
  *moved = 0;
  std::lock_guard lock(state.shared->mutex);
  uint64_t position = 0;
  if (const OSErr error = PositionResource(state, transfer, true, &position); error != noErr) {
    return error;
  }
  // Worked case: with the cap M, a write of 30 bytes at M-10 stores 10 bytes and answers dskFulErr
  // with *moved 10.
  if (position > kMaxResourceForkSize) return dskFulErr;
  *moved = std::min<uint64_t>(transfer.count, kMaxResourceForkSize - position);
  std::vector<uint8_t> &bytes = state.shared->bytes;
  // A write past the end grows the vector first; resize fills any gap with zeros.
  if (bytes.size() < position + *moved) bytes.resize(position + *moved);
  std::copy_n(data, *moved, bytes.begin() + static_cast<ptrdiff_t>(position));
  // The dirty flag tells the flush that the bytes differ from the companion on disk.
  state.shared->dirty = true;
  state.mark = position + *moved;
  return *moved < transfer.count ? OSErr{dskFulErr} : OSErr{noErr};
}

// Dispatches on the fork's kind: a present resource state means a resource fork, else the
// descriptor is read.
OSErr ReadFork(const OpenFork &fork, const Transfer &transfer, void *buffer, uint64_t *moved) {
  auto *bytes = static_cast<uint8_t *>(buffer);
  return fork.resource ? ReadResource(*fork.resource, transfer, bytes, moved)
                       : ReadData(fork.fd, transfer, bytes, moved);
}

OSErr WriteFork(const OpenFork &fork, const Transfer &transfer, const void *data, uint64_t *moved) {
  *moved = 0;
  // Checked before any positioning, so a refused write leaves the mark where it was.
  if (const OSErr error = CheckWritable(fork); error != noErr) return error;
  const auto *bytes = static_cast<const uint8_t *>(data);
  return fork.resource ? WriteResource(*fork.resource, transfer, bytes, moved)
                       : WriteData(fork.fd, transfer, bytes, moved);
}

OSErr SetForkLength(const OpenFork &fork, uint64_t length) {
  if (const OSErr error = CheckWritable(fork); error != noErr) return error;
  if (fork.resource) {
    // The cap is checked before the lock is taken; a refused length changes nothing.
    if (length > kMaxResourceForkSize) return dskFulErr;
    ResourceForkState &state = *fork.resource;
    std::lock_guard lock(state.shared->mutex);
    state.shared->bytes.resize(length);
    state.shared->dirty = true;
    // A mark past the new end is pulled back to it; each open keeps its own mark, and only this
    // open's is clamped here.
    state.mark = std::min(state.mark, length);
    return noErr;
  }
  if (length > static_cast<uint64_t>(INT64_MAX)) return posErr;
  if (::ftruncate(fork.fd, static_cast<off_t>(length)) != 0) {
    return ResultFromWriteErrno(errno);
  }
  // The mark never lies past the end.
  const off_t mark = ::lseek(fork.fd, 0, SEEK_CUR);
  // Truncating does not move the descriptor's offset, so a mark past the new end is moved there by
  // hand.
  if (mark > static_cast<off_t>(length)) return SeekData(fork.fd, length);
  return noErr;
}

// Reserves disk space for `count` bytes from `start` without changing the length.
OSErr ReserveSpace(const OpenFork &fork, uint64_t start, uint64_t count) {
  if (const OSErr error = CheckWritable(fork); error != noErr) return error;
  // Resource forks live in memory until flushed, and a zero count needs nothing, so both succeed
  // without touching the disk.
  if (fork.resource || count == 0) return noErr;  // resource forks live in memory until written
  if (::fallocate(fork.fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(start),
                  static_cast<off_t>(count)) == 0) {
    return noErr;
  }
  // Only a file system that cannot reserve space falls through to the estimate; any other failure
  // is answered as is.
  if (errno != EOPNOTSUPP) return ResultFromErrno(errno);
  // A file system that cannot reserve: promise only what is free now.
  struct statvfs volume {};
  if (::fstatvfs(fork.fd, &volume) != 0) return ResultFromErrno(errno);
  // The space that unprivileged writers may still use: free blocks available times the fragment
  // size.
  const uint64_t available = static_cast<uint64_t>(volume.f_bavail) * volume.f_frsize;
  return available >= count ? OSErr{noErr} : OSErr{dskFulErr};
}

// Moves a fork's mark as a transfer there would, without moving any bytes.
OSErr MoveMark(const OpenFork &fork, const Transfer &move) {
  // Moves with the read rules, so a mark asked for past the end lands at the end with eofErr.
  if (!fork.resource) return PositionData(fork.fd, move, false);
  std::lock_guard lock(fork.resource->shared->mutex);
  uint64_t position = 0;
  return PositionResource(*fork.resource, move, false, &position);
}

// The 32-bit calls' view of a 64-bit length or position.
OSErr Answer32(uint64_t value, SInt32 *out) {
  // The classic calls answer 32-bit values: a fork of 2 GiB or more cannot be described to them
  // and gives fsDataTooBigErr.
  if (value > static_cast<uint64_t>(INT32_MAX)) return fsDataTooBigErr;
  *out = static_cast<SInt32>(value);
  return noErr;
}

// The classic read and write: at the mark, or where a parameter block says.
OSErr ClassicTransfer(const OpenFork &fork, const Transfer &transfer, void *buffer, bool write,
                      SInt32 *count) {
  uint64_t moved = 0;
  // The write path needs a non-const buffer only to share this signature; WriteFork takes it as
  // const.
  const OSErr result = write ? WriteFork(fork, transfer, buffer, &moved)
                             : ReadFork(fork, transfer, buffer, &moved);
  *count = static_cast<SInt32>(moved);
  return result;
}

// The same at the mark of the fork open under a number.
OSErr TransferAtMark(SInt16 refNum, void *buffer, bool write, SInt32 *count) {
  const auto fork = OpenForkOf(refNum);
  if (!fork) return rfNumErr;
  // The caller's *count is the request going in and the bytes moved coming out.
  return ClassicTransfer(*fork, {fsAtMark, 0, static_cast<uint64_t>(*count)}, buffer, write, count);
}

// Newline mode: a read stops just after the newline character. The bytes after
// it were read too and are given back by moving the mark.
OSErr CutAtNewline(const OpenFork &fork, const IOParam &block, SInt32 *count) {
  // The newline character travels in the upper byte of ioPosMode.
  const auto newline = static_cast<uint8_t>(static_cast<UInt16>(block.ioPosMode) >> 8);
  const auto *begin = reinterpret_cast<const uint8_t *>(block.ioBuffer);
  const auto *found = static_cast<const uint8_t *>(std::memchr(begin, newline, static_cast<size_t>(*count)));
  // eofErr here only tells RunParamBlock that no newline was found; it then keeps the transfer's
  // own result.
  if (found == nullptr) return eofErr;  // what was read ends without one
  const SInt32 kept = static_cast<SInt32>(found - begin + 1);
  // Worked case: 10 bytes read with the newline at index 3 keep 4 bytes and give back 6; a mark of
  // 110 is moved back to 104.
  const SInt64 giveBack = *count - kept;
  *count = kept;
  if (giveBack == 0) return noErr;
  uint64_t mark = 0;
  if (const OSErr error = ForkMark(fork, &mark); error != noErr) return error;
  // Moving from the start with the read rules keeps the mark within the fork.
  return MoveMark(fork, {fsFromStart, static_cast<SInt64>(mark) - giveBack, 0});
}

OSErr RunParamBlock(ParmBlkPtr paramBlock, bool write) {
  IOParam &block = paramBlock->ioParam;
  // Rejected blocks still report 0 bytes moved, so a caller reading ioActCount sees no stale
  // count.
  if (block.ioReqCount < 0 || (block.ioReqCount > 0 && block.ioBuffer == nullptr)) {
    block.ioActCount = 0;
    return paramErr;
  }
  const auto fork = OpenForkOf(block.ioRefNum);
  if (!fork) {
    block.ioActCount = 0;
    return rfNumErr;
  }
  const Transfer transfer{static_cast<UInt16>(block.ioPosMode), block.ioPosOffset,
                          static_cast<uint64_t>(block.ioReqCount)};
  SInt32 count = 0;
  OSErr result = ClassicTransfer(*fork, transfer, block.ioBuffer, write, &count);
  const bool newlineMode = !write && (block.ioPosMode & newLineMask) != 0;
  // The cut applies to a full read and to a short read that moved bytes; a short read that finds a
  // newline then succeeds.
  if (newlineMode && (result == noErr || (result == eofErr && count > 0))) {
    const OSErr cut = CutAtNewline(*fork, block, &count);
    // Any result of the cut other than noErr or eofErr is a failure to read or move the mark, and
    // replaces the transfer's result.
    if (cut == noErr) {
      result = noErr;
    } else if (cut != eofErr) {
      result = cut;
    }
  }
  block.ioActCount = count;
  uint64_t mark = 0;
  if (ForkMark(*fork, &mark) == noErr) {
    // The mark is answered in 32 bits, held at INT32_MAX when larger; if the mark cannot be read,
    // ioPosOffset keeps its old value.
    block.ioPosOffset = static_cast<SInt32>(std::min<uint64_t>(mark, INT32_MAX));
  }
  return result;
}

void Finish(ParmBlkPtr paramBlock, OSErr result) {
  // A release store: once another thread sees the result with an acquire load, the buffer and
  // ioActCount written before it are visible too.
  __atomic_store_n(&paramBlock->ioParam.ioResult, result, __ATOMIC_RELEASE);
}

OSErr Synchronous(ParmBlkPtr paramBlock, bool write) {
  if (paramBlock == nullptr) return paramErr;
  const OSErr result = RunParamBlock(paramBlock, write);
  // The synchronous call answers the result both in the block and as its return value.
  Finish(paramBlock, result);
  return result;
}

// The transfer runs on a thread of its own; the caller polls ioResult.
OSErr Asynchronous(ParmBlkPtr paramBlock, bool write) {
  if (paramBlock == nullptr) return paramErr;
  // The block reads busy before the thread starts, so a poll right after this call never sees a
  // stale result.
  Finish(paramBlock, kParamBlockBusy);
  // The block and its buffer must stay valid until ioResult leaves busy and any completion routine
  // has returned.
  std::thread([paramBlock, write] {
    const OSErr result = RunParamBlock(paramBlock, write);
    Finish(paramBlock, result);
    // The completion routine runs after the result is stored, on the transfer's thread.
    if (paramBlock->ioParam.ioCompletion != nullptr) {
      reinterpret_cast<IOCompletionProcPtr>(paramBlock->ioParam.ioCompletion)(paramBlock);
    }
  }).detach();
  return noErr;
}

// A position named relative to an open fork's mark and length.
OSErr PositionIn(const OpenFork &fork, UInt16 mode, SInt64 offset, uint64_t *position) {
  uint64_t mark = 0;
  uint64_t length = 0;
  if (const OSErr error = ForkMark(fork, &mark); error != noErr) return error;
  if (const OSErr error = ForkLength(fork, &length); error != noErr) return error;
  return ResolvePosition(mode, offset, mark, length, position);
}

// The length counts UTF-16 units; the text is copied without a terminator.
void SetForkName(HFSUniStr255 *name, std::u16string_view text) {
  name->length = static_cast<UInt16>(text.size());
  std::copy(text.begin(), text.end(), name->unicode);
}

}  // namespace

OSErr OpenResourceFork(const std::string &path, const struct stat &status, SInt8 permission,
                       SInt16 *refNum) {
  if (const OSErr error = CheckOpenPermission(status, permission); error != noErr) return error;
  // A locked item is opened read-only here even when writing was asked for with fsCurPerm.
  bool writable = permission != fsRdPerm && !IsLocked(status);
  if (writable) {
    // The companion is written beside the item: its folder must take writes.
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0) {
      // Only fsCurPerm may settle for reading; any other write permission fails with the access
      // error.
      if (permission != fsCurPerm) return ResultFromErrno(errno);
      writable = false;
    }
  }
  const ItemKey key{status.st_dev, status.st_ino};
  // Every open of the same item shares one byte vector keyed by device and inode, while this state
  // holds this open's own mark.
  auto state = std::make_shared<ResourceForkState>();
  if (const OSErr error = ShareResourceFork(path, key, &state->shared); error != noErr) return error;
  // The O_PATH descriptor does no I/O; it follows the item through renames, for CurrentPath, and
  // is closed with the fork.
  const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return ResultFromErrno(errno);
  return NumberOpenFork({fd, key, path, writable, std::move(state)}, refNum);
}

OSErr ForkLength(const OpenFork &fork, uint64_t *length) {
  if (fork.resource) {
    std::lock_guard lock(fork.resource->shared->mutex);
    *length = fork.resource->shared->bytes.size();
    return noErr;
  }
  return DataLength(fork.fd, length);
}

OSErr ForkMark(const OpenFork &fork, uint64_t *mark) {
  if (fork.resource) {
    std::lock_guard lock(fork.resource->shared->mutex);
    *mark = fork.resource->mark;
    return noErr;
  }
  const off_t position = ::lseek(fork.fd, 0, SEEK_CUR);
  if (position < 0) return ResultFromErrno(errno);
  *mark = static_cast<uint64_t>(position);
  return noErr;
}

std::string CurrentPath(const OpenFork &fork) {
  std::array<char, PATH_MAX> link{};
  const std::string proc = "/proc/self/fd/" + std::to_string(fork.fd);
  // readlink does not terminate the text, so its length alone bounds the string; on failure the
  // path from the open is used.
  const ssize_t length = ::readlink(proc.c_str(), link.data(), link.size() - 1);
  return length > 0 ? std::string(link.data(), static_cast<size_t>(length)) : fork.path;
}

OSErr FlushFork(const OpenFork &fork) {
  // The companion is written beside where the item is now, so a rename or move since the open is
  // followed.
  if (fork.resource) return FlushResourceFork(CurrentPath(fork), *fork.resource->shared);
  // fsync answers EINVAL for descriptors that cannot be synced, which count as nothing to flush.
  if (::fsync(fork.fd) == 0 || errno == EINVAL) return noErr;  // a stream has nothing to sync
  return ResultFromErrno(errno);
}

OSErr CloseFork(SInt16 refNum) {
  const auto fork = RemoveOpenFork(refNum);
  if (!fork) return rfNumErr;
  // The fork has already left the table; only a resource fork needs its bytes written back before
  // closing.
  const OSErr flushed = fork->resource ? FlushFork(*fork) : OSErr{noErr};
  const OSErr closed = ::close(fork->fd) == 0 ? OSErr{noErr} : ResultFromErrno(errno);
  // A flush failure is answered ahead of a close failure.
  return flushed != noErr ? flushed : closed;
}

}  // namespace vigil::files

using namespace vigil::files;

extern "C" OSErr HOpenRF(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName,
                         SInt8 permission, SInt16 *refNum) {
  return OpenNamedFork(vRefNum, dirID, fileName, permission, refNum, true);
}

extern "C" OSErr FSpOpenRF(const FSSpec *fileSpec, SInt8 permission, SInt16 *refNum) {
  if (fileSpec == nullptr) return paramErr;
  // An FSSpec names the same volume, parent and name triple that HOpenRF takes.
  return HOpenRF(fileSpec->vRefNum, fileSpec->parID, fileSpec->name, permission, refNum);
}

extern "C" OSErr FSRead(SInt16 refNum, SInt32 *count, void *buffPtr) {
  // A zero count may come with a null buffer; a negative one is refused before any fork is looked
  // up.
  if (count == nullptr || *count < 0 || (*count > 0 && buffPtr == nullptr)) return paramErr;
  return TransferAtMark(refNum, buffPtr, false, count);
}

extern "C" OSErr FSWrite(SInt16 refNum, SInt32 *count, const void *buffPtr) {
  if (count == nullptr || *count < 0 || (*count > 0 && buffPtr == nullptr)) return paramErr;
  return TransferAtMark(refNum, const_cast<void *>(buffPtr), true, count);
}

extern "C" OSErr GetFPos(SInt16 refNum, SInt32 *filePos) {
  SInt64 position = 0;
  if (filePos == nullptr) return paramErr;
  if (const OSErr error = FSGetForkPosition(refNum, &position); error != noErr) return error;
  // A position beyond INT32_MAX gives fsDataTooBigErr and leaves *filePos as it was.
  return Answer32(static_cast<uint64_t>(position), filePos);
}

extern "C" OSErr SetFPos(SInt16 refNum, SInt16 posMode, SInt32 posOff) {
  return FSSetForkPosition(refNum, static_cast<UInt16>(posMode), posOff);
}

extern "C" OSErr GetEOF(SInt16 refNum, SInt32 *logEOF) {
  SInt64 size = 0;
  if (logEOF == nullptr) return paramErr;
  if (const OSErr error = FSGetForkSize(refNum, &size); error != noErr) return error;
  return Answer32(static_cast<uint64_t>(size), logEOF);
}

extern "C" OSErr SetEOF(SInt16 refNum, SInt32 logEOF) {
  if (logEOF < 0) return posErr;
  // The new end of file is counted from the start.
  return FSSetForkSize(refNum, fsFromStart, logEOF);
}

extern "C" OSErr Allocate(SInt16 refNum, SInt32 *count) {
  if (count == nullptr || *count < 0) return paramErr;
  UInt64 reserved = 0;
  // The space is reserved from the end of file onward; the amount reserved is answered back in
  // *count.
  const OSErr result = FSAllocateFork(refNum, kFSAllocDefaultFlags, fsFromLEOF, 0,
                                      static_cast<UInt64>(*count), &reserved);
  *count = static_cast<SInt32>(reserved);
  return result;
}

extern "C" OSErr PBReadSync(ParmBlkPtr paramBlock) { return Synchronous(paramBlock, false); }
extern "C" OSErr PBWriteSync(ParmBlkPtr paramBlock) { return Synchronous(paramBlock, true); }
extern "C" OSErr PBReadAsync(ParmBlkPtr paramBlock) { return Asynchronous(paramBlock, false); }
extern "C" OSErr PBWriteAsync(ParmBlkPtr paramBlock) { return Asynchronous(paramBlock, true); }

extern "C" OSErr FSGetDataForkName(HFSUniStr255 *dataForkName) {
  if (dataForkName == nullptr) return paramErr;
  SetForkName(dataForkName, u"");
  return noErr;
}

extern "C" OSErr FSGetResourceForkName(HFSUniStr255 *resourceForkName) {
  if (resourceForkName == nullptr) return paramErr;
  SetForkName(resourceForkName, kResourceForkName);
  return noErr;
}

extern "C" OSErr FSOpenFork(const FSRef *ref, UniCharCount forkNameLength, const UniChar *forkName,
                            SInt8 permissions, FSIORefNum *forkRefNum) {
  if (forkRefNum == nullptr || (forkNameLength > 0 && forkName == nullptr)) return paramErr;
  // The name's length counts UTF-16 units, not bytes.
  const std::u16string_view name(reinterpret_cast<const char16_t *>(forkName), forkNameLength);
  // An empty name opens the data fork; any name other than the resource fork's is not found.
  const bool resource = name == kResourceForkName;
  if (!name.empty() && !resource) return errFSForkNotFound;
  std::string path;
  struct stat status {};
  if (const OSErr error = PathFromRef(ref, &path, &status); error != noErr) return error;
  return resource ? OpenResourceFork(path, status, permissions, forkRefNum)
                  : OpenDataFork(path, status, permissions, forkRefNum);
}

extern "C" OSErr FSReadFork(FSIORefNum forkRefNum, UInt16 positionMode, SInt64 positionOffset,
                            ByteCount requestCount, void *buffer, ByteCount *actualCount) {
  // The count is cleared first, so every early failure reports 0 bytes.
  if (actualCount != nullptr) *actualCount = 0;
  if (requestCount > 0 && buffer == nullptr) return paramErr;
  const auto fork = OpenForkOf(forkRefNum);
  if (!fork) return rfNumErr;
  uint64_t moved = 0;
  const OSErr result = ReadFork(*fork, {positionMode, positionOffset, requestCount}, buffer, &moved);
  if (actualCount != nullptr) *actualCount = moved;
  return result;
}

extern "C" OSErr FSWriteFork(FSIORefNum forkRefNum, UInt16 positionMode, SInt64 positionOffset,
                             ByteCount requestCount, const void *buffer, ByteCount *actualCount) {
  if (actualCount != nullptr) *actualCount = 0;
  if (requestCount > 0 && buffer == nullptr) return paramErr;
  const auto fork = OpenForkOf(forkRefNum);
  if (!fork) return rfNumErr;
  uint64_t moved = 0;
  const OSErr result = WriteFork(*fork, {positionMode, positionOffset, requestCount}, buffer, &moved);
  if (actualCount != nullptr) *actualCount = moved;
  return result;
}

extern "C" OSErr FSGetForkPosition(FSIORefNum forkRefNum, SInt64 *position) {
  if (position == nullptr) return paramErr;
  const auto fork = OpenForkOf(forkRefNum);
  if (!fork) return rfNumErr;
  uint64_t mark = 0;
  if (const OSErr error = ForkMark(*fork, &mark); error != noErr) return error;
  *position = static_cast<SInt64>(mark);
  return noErr;
}

extern "C" OSErr FSSetForkPosition(FSIORefNum forkRefNum, UInt16 positionMode,
                                   SInt64 positionOffset) {
  const auto fork = OpenForkOf(forkRefNum);
  if (!fork) return rfNumErr;
  return MoveMark(*fork, {positionMode, positionOffset, 0});
}

extern "C" OSErr FSGetForkSize(FSIORefNum forkRefNum, SInt64 *forkSize) {
  if (forkSize == nullptr) return paramErr;
  const auto fork = OpenForkOf(forkRefNum);
  if (!fork) return rfNumErr;
  uint64_t length = 0;
  if (const OSErr error = ForkLength(*fork, &length); error != noErr) return error;
  *forkSize = static_cast<SInt64>(length);
  return noErr;
}

extern "C" OSErr FSSetForkSize(FSIORefNum forkRefNum, UInt16 positionMode, SInt64 positionOffset) {
  const auto fork = OpenForkOf(forkRefNum);
  if (!fork) return rfNumErr;
  uint64_t newLength = 0;
  // Worked case: fsFromLEOF with offset -10 on a 100-byte fork sets the length to 90.
  if (const OSErr error = PositionIn(*fork, positionMode, positionOffset, &newLength); error != noErr) {
    return error;
  }
  return SetForkLength(*fork, newLength);
}

extern "C" OSErr FSAllocateFork(FSIORefNum forkRefNum, FSAllocationFlags flags, UInt16 positionMode,
                                SInt64 positionOffset, UInt64 requestCount, UInt64 *actualCount) {
  if (actualCount != nullptr) *actualCount = 0;
  // Flags other than these two are refused before the fork is looked up.
  if ((flags & ~(kFSAllocAllOrNothingMask | kFSAllocContiguousMask)) != 0) return errFSBadAllocFlags;
  const auto fork = OpenForkOf(forkRefNum);
  if (!fork) return rfNumErr;
  uint64_t start = 0;
  if (const OSErr error = PositionIn(*fork, positionMode, positionOffset, &start); error != noErr) {
    return error;
  }
  if (const OSErr error = ReserveSpace(*fork, start, requestCount); error != noErr) return error;
  // On success the whole request is reported reserved.
  if (actualCount != nullptr) *actualCount = requestCount;
  return noErr;
}

extern "C" OSErr FSFlushFork(FSIORefNum forkRefNum) {
  const auto fork = OpenForkOf(forkRefNum);
  return fork ? FlushFork(*fork) : OSErr{rfNumErr};
}

extern "C" OSErr FSCloseFork(FSIORefNum forkRefNum) { return CloseFork(forkRefNum); }
