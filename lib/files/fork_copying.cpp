/*
 * Copies, appends, pads, reads and writes file forks given by FSSpec or FSRef, and answers
 * existence, type and creator, and lock queries from the catalog. Two small owners, OpenFile and
 * TemporaryBlock, close forks and dispose of buffers on every return path, and First keeps the
 * earliest error so that a failing close never hides the real one. Data-fork copies and appends go
 * through host paths, with a companion record giving a new destination its source's type and
 * creator; resource forks are copied as raw bytes through one temporary block. The resource-fork
 * copies that create the destination themselves delete it again when the copy fails.
 */
#include "lib/files/fork_copying.h"

#include "lib/files/file_reads_writes.h"
#include "lib/files/folder_catalog.h"
#include "lib/files/resource_files.hpp"
#include "platform/core/big_endian.hpp"
#include "platform/core/four_char_code.h"
#include "platform/core/gestalt.h"
#include "platform/files/apple_double.hpp"
#include "platform/files/catalog.h"
#include "platform/files/data_fork_copies.hpp"
#include "platform/files/item_changes.h"
#include "platform/files/item_creation.h"
#include "platform/files/item_locator.hpp"
#include "platform/files/volumes.h"
#include "platform/memory/handles.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace {

using vigil::files::Companion;

// The type and creator given to a file that the fork writers have to create first.
constexpr OSType kWrittenFileType = VIGIL_FOUR_CHAR_CODE('T', 'E', 'X', 'T');
constexpr OSType kWrittenFileCreator = VIGIL_FOUR_CHAR_CODE('M', 'P', 'S', ' ');
// Padding is written in chunks of at most this many zero bytes.
constexpr SInt32 kPadWriteSize = 512;

// An open fork closed on every path; the first error of a routine wins over
// the close's.
class OpenFile {
 public:
  OpenFile() = default;
  ~OpenFile() { Close(); }
  OpenFile(const OpenFile &) = delete;
  OpenFile &operator=(const OpenFile &) = delete;
  // Hands the open call a place to store the fork's reference number; 0 means no fork is open.
  SInt16 *out() { return &refNum_; }
  SInt16 get() const { return refNum_; }
  OSErr Close() {
    if (refNum_ == 0) return noErr;
    const OSErr result = FSClose(refNum_);
    // Reset before returning, so the destructor never closes the same fork twice.
    refNum_ = 0;
    return result;
  }

 private:
  SInt16 refNum_ = 0;
};

// A block of temporary memory disposed of unless handed on.
class TemporaryBlock {
 public:
  explicit TemporaryBlock(Size size) {
    OSErr ignored = noErr;
    // The allocation's error is dropped: a failure shows only as a null handle, which callers turn
    // into memFullErr.
    handle_ = TempNewHandle(size, &ignored);
  }
  ~TemporaryBlock() {
    if (handle_ != nullptr) DisposeHandle(handle_);
  }
  TemporaryBlock(const TemporaryBlock &) = delete;
  TemporaryBlock &operator=(const TemporaryBlock &) = delete;
  Handle get() const { return handle_; }
  // After release the destructor does nothing, and the caller owns the block.
  Handle Release() { return std::exchange(handle_, nullptr); }

 private:
  Handle handle_ = nullptr;
};

// Used as First(result, fork.Close()): the close always runs, but its error counts only when
// everything before it succeeded.
OSErr First(OSErr first, OSErr second) { return first != noErr ? first : second; }

OSErr PathOf(const FSSpec *file, std::string *path) {
  return vigil::files::PathFromSpec(file, path);
}

// Finder information keeps the type in bytes 0 to 3 and the creator in bytes 4 to 7, both
// big-endian.
Companion CompanionWithType(OSType type, OSType creator) {
  Companion companion;
  vigil::WriteBigEndian(companion.finderInfo.data(), type, 4);
  vigil::WriteBigEndian(companion.finderInfo.data() + 4, creator, 4);
  return companion;
}

// Whether the destination exists; when it does not, the source's type and
// creator for the new one.
OSErr ExamineDestination(const FSSpec *source, const FSSpec *destination, bool *exists,
                         OSType *type, OSType *creator) {
  // Any error other than fnfErr is returned as is; only a missing destination goes on to read the
  // source's type and creator, which fails with fnfErr when the source is a folder.
  const OSErr found = FSpExists(destination);
  *exists = found == noErr;
  if (found == noErr) return noErr;
  if (found != fnfErr) return found;
  return FSpGetTypeAndCreator(source, type, creator);
}

// Writes a whole resource fork's bytes over the start of another file's.
OSErr CopyResourceBytes(const FSSpec *source, const FSSpec *destination) {
  OpenFile from;
  if (const OSErr error = FSpOpenRF(source, fsRdPerm, from.out()); error != noErr) return error;
  OpenFile to;
  if (const OSErr error = FSpOpenRF(destination, fsRdWrPerm, to.out()); error != noErr) return error;
  SInt32 length = 0;
  if (const OSErr error = GetEOF(from.get(), &length); error != noErr) return error;
  // The whole source fork is held in a single block, so a fork too large for temporary memory
  // gives memFullErr.
  TemporaryBlock block(length);
  if (block.get() == nullptr) return memFullErr;
  // The block stays locked while its dereferenced pointer is used, so the memory manager cannot
  // move it meanwhile.
  HLock(block.get());
  SInt32 count = length;
  OSErr result = FSReadDontCache(from.get(), &count, *block.get());
  if (result == noErr) result = SetFPos(to.get(), fsFromStart, 0);
  if (result == noErr) result = FSWriteDontCache(to.get(), &count, *block.get());
  HUnlock(block.get());
  // The destination closes before the source, and errors rank as the copy's, then the destination
  // close's, then the source close's.
  return First(First(result, to.Close()), from.Close());
}

// Reads the range [offset, end) of an open fork of the given length.
OSErr ReadRange(SInt16 refNum, SInt64 length, SInt64 offset, SInt64 end, Handle *outHandle) {
  // An end of 0 or one past the fork's length means the end of the fork. For length 100, offset 10
  // and end 50, count becomes 50, the position moves to 10, and 40 bytes, 10 through 49, are read.
  SInt64 count = end != 0 && end < length ? end : length;
  // An offset equal to the range's end is allowed and yields an empty block; only one beyond it
  // gives eofErr.
  if (offset > count) return eofErr;
  if (offset != 0) {
    if (const OSErr error = FSSetForkPosition(refNum, fsFromStart, offset); error != noErr) return error;
    count -= offset;
  }
  TemporaryBlock block(static_cast<Size>(count));
  if (block.get() == nullptr) return memFullErr;
  HLock(block.get());
  ByteCount got = 0;
  OSErr result = FSReadFork(refNum, fsAtMark | noCacheMask, 0, static_cast<ByteCount>(count),
                            *block.get(), &got);
  HUnlock(block.get());
  // A short read counts as eofErr, and the block is handed out only when the whole range arrived.
  if (result == noErr && got != static_cast<ByteCount>(count)) result = eofErr;
  if (result == noErr) *outHandle = block.Release();
  return result;
}

OSErr ReadForkOfSpec(const FSSpec *file, UInt32 offset, UInt32 end, Handle *outHandle,
                     bool resource) {
  if (file == nullptr || outHandle == nullptr) return paramErr;
  OpenFile fork;
  const OSErr opened = resource ? FSpOpenRF(file, fsRdPerm, fork.out())
                                : FSpOpenDF(file, fsRdPerm, fork.out());
  if (opened != noErr) return opened;
  SInt64 length = 0;
  if (const OSErr error = FSGetForkSize(fork.get(), &length); error != noErr) return error;
  const OSErr result = ReadRange(fork.get(), length, offset, end, outHandle);
  return First(result, fork.Close());
}

OSErr WriteForkOfSpec(const FSSpec *file, UInt32 offset, const void *data, UInt32 count,
                      bool resource) {
  // Writing zero bytes is rejected here, unlike the FSRef writer.
  if (file == nullptr || data == nullptr || count == 0) return paramErr;
  const auto open = [&](OpenFile &fork) {
    return resource ? FSpOpenRF(file, fsWrPerm, fork.out()) : FSpOpenDF(file, fsWrPerm, fork.out());
  };
  OpenFile fork;
  OSErr result = open(fork);
  // Only a missing file is created, with the fixed type and creator, and then opened again; any
  // other open error is returned.
  if (result == fnfErr) {
    result = resource ? vigil::files::CreateResourceFile(file, kWrittenFileCreator, kWrittenFileType)
                      : FSpCreate(file, kWrittenFileCreator, kWrittenFileType, smCurrentScript);
    if (result == noErr) result = open(fork);
  }
  if (result != noErr) return result;
  SInt32 length = 0;
  result = GetEOF(fork.get(), &length);
  if (result == noErr) {
    // An offset beyond the fork's end is moved back to the end: with length 10 and offset 50 the
    // bytes go in at 10. The fork is never cut, so old bytes past the written range remain.
    result = SetFPos(fork.get(), fsFromStart, std::min<SInt64>(length, offset));
  }
  auto written = static_cast<SInt32>(count);
  if (result == noErr) result = FSWriteDontCache(fork.get(), &written, data);
  return First(result, fork.Close());
}

}  // namespace

extern "C" OSErr FSpExists(const FSSpec *file) {
  if (file == nullptr) return paramErr;
  CInfoPBRec record{};
  // The record is only a place for the answer to land: the result is noErr or the catalog's error.
  return FSpGetCatInfo(file, &record);
}

extern "C" OSErr HExists(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name) {
  Str255 copy{};
  // The name is copied into a writable Str255; a null name is passed as a zero-length one.
  if (name != nullptr) std::copy_n(name, name[0] + 1, copy);
  CInfoPBRec record{};
  return FSGetCatInfo(vRefNum, dirID, copy, &record);
}

extern "C" OSErr FSExists(SInt16 vRefNum, SInt32 dirID, const UniChar *name16) {
  // A scratch reference inside FSMakeFSRef takes the result, so only the error is answered.
  return FSMakeFSRef(vRefNum, dirID, name16, nullptr);
}

extern "C" OSErr FSMakeFSRef(SInt16 vRefNum, SInt32 dirID, const UniChar *name16, FSRef *outRef) {
  FSSpec folder{};
  folder.vRefNum = vRefNum;
  folder.parID = dirID;
  FSRef folderRef{};
  // The folder's own reference is made first from a specification that has the volume and
  // directory ID but no name.
  if (const OSErr error = FSpMakeFSRef(&folder, &folderRef); error != noErr) return error;
  FSRef made{};
  FSRef *target = outRef != nullptr ? outRef : &made;
  if (name16 == nullptr) {
    *target = folderRef;
    return noErr;
  }
  // The Unicode name's first element is its length and the characters follow it.
  return FSMakeFSRefUnicode(&folderRef, name16[0], name16 + 1, kTextEncodingUnknown, target);
}

extern "C" Boolean HasHFSPlusAPIs(void) {
  // Gestalt is asked once; the static holds the answer for every later call, and C++ initializes
  // it just once even across threads.
  static const Boolean answer = [] {
    SInt32 response = 0;
    return static_cast<Boolean>(Gestalt(gestaltFSAttr, &response) == noErr &&
                                (response & (1 << gestaltHasHFSPlusAPIs)) != 0);
  }();
  return answer;
}

extern "C" OSErr FSpGetTypeAndCreator(const FSSpec *file, OSType *outType, OSType *outCreator) {
  if (file == nullptr) return paramErr;
  CInfoPBRec record{};
  if (const OSErr error = FSpGetCatInfo(file, &record); error != noErr) return error;
  // A folder has no type or creator, so it is answered as not found.
  if ((record.hFileInfo.ioFlAttrib & kioFlAttribDirMask) != 0) return fnfErr;
  if (outType != nullptr) *outType = record.hFileInfo.ioFlFndrInfo.fdType;
  if (outCreator != nullptr) *outCreator = record.hFileInfo.ioFlFndrInfo.fdCreator;
  return noErr;
}

extern "C" OSErr FSpIsLocked(const FSSpec *file, Boolean *outLocked) {
  if (file == nullptr || outLocked == nullptr) return paramErr;
  CInfoPBRec record{};
  if (const OSErr error = FSpGetCatInfo(file, &record); error != noErr) return error;
  *outLocked = (record.hFileInfo.ioFlAttrib & kioFlAttribLockedMask) != 0;
  return noErr;
}

extern "C" OSErr FSpCopyFileDataFork(const FSSpec *source, const FSSpec *destination) {
  if (source == nullptr || destination == nullptr) return paramErr;
  bool exists = false;
  OSType type = 0, creator = 0;
  if (const OSErr error = ExamineDestination(source, destination, &exists, &type, &creator);
      error != noErr) {
    return error;
  }
  std::string from, to;
  if (const OSErr error = PathOf(source, &from); error != noErr) return error;
  // A destination that does not exist yet may answer fnfErr here; its path is still used as it
  // stands.
  if (const OSErr error = PathOf(destination, &to); error != noErr && error != fnfErr) return error;
  const Companion companion = CompanionWithType(type, creator);
  // Only a new destination gets the source's type and creator; an existing one keeps its own.
  return vigil::files::CopyDataFork(from, to, exists ? nullptr : &companion);
}

extern "C" OSErr FSpCopyFileResourceFork(const FSSpec *source, const FSSpec *destination) {
  if (source == nullptr || destination == nullptr) return paramErr;
  bool exists = false;
  OSType type = 0, creator = 0;
  if (const OSErr error = ExamineDestination(source, destination, &exists, &type, &creator);
      error != noErr) {
    return error;
  }
  if (!exists) {
    if (const OSErr error = FSpCreate(destination, creator, type, smCurrentScript); error != noErr) {
      return error;
    }
  }
  const OSErr result = CopyResourceBytes(source, destination);
  // Only a destination created by this call is deleted on failure, and the delete's own result is
  // ignored.
  if (result != noErr && !exists) FSpDelete(destination);
  return result;
}

extern "C" OSErr FSpCopyFileResourceAndDataFork(const FSSpec *source, const FSSpec *destination) {
  if (source == nullptr || destination == nullptr) return paramErr;
  OSType type = 0, creator = 0;
  if (const OSErr error = FSpGetTypeAndCreator(source, &type, &creator); error != noErr) return error;
  // The destination must not exist yet, since creation fails otherwise; the data-fork copy then
  // finds it present and passes no companion, leaving the type and creator set here.
  if (const OSErr error = FSpCreate(destination, creator, type, smCurrentScript); error != noErr) {
    return error;
  }
  OSErr result = CopyResourceBytes(source, destination);
  if (result == noErr) result = FSpCopyFileDataFork(source, destination);
  if (result != noErr) FSpDelete(destination);
  return result;
}

// The destination comes first in the argument list and the source's data is appended to it.
extern "C" OSErr FSpAppendFileDataFork(const FSSpec *destination, const FSSpec *source) {
  if (source == nullptr || destination == nullptr) return paramErr;
  std::string from, to;
  if (const OSErr error = PathOf(source, &from); error != noErr) return error;
  if (const OSErr error = PathOf(destination, &to); error != noErr) return error;
  return vigil::files::AppendDataFork(from, to);
}

extern "C" OSErr FSpPadFileDataFork(const FSSpec *file, UInt32 multiple) {
  // The multiple must be a power of two, checked by x & (x - 1) being zero, because rounding up
  // uses a mask.
  if (file == nullptr || multiple == 0 || (multiple & (multiple - 1)) != 0) return paramErr;
  OpenFile fork;
  if (const OSErr error = FSpOpenDF(file, fsRdWrPerm, fork.out()); error != noErr) return error;
  SInt32 length = 0;
  if (const OSErr error = GetEOF(fork.get(), &length); error != noErr) return error;
  // For length 1000 and multiple 512, (1000 + 511) & ~511 gives 1024, so 24 zero bytes are added;
  // a length already on a multiple, 0 included, adds nothing.
  const UInt64 padded = (static_cast<UInt64>(length) + multiple - 1) & ~static_cast<UInt64>(multiple - 1);
  UInt64 pad = padded - static_cast<UInt64>(length);
  if (pad == 0) return fork.Close();
  OSErr result = SetFPos(fork.get(), fsFromLEOF, 0);
  static constexpr std::array<char, kPadWriteSize> kZeros{};
  while (result == noErr && pad > 0) {
    SInt32 count = static_cast<SInt32>(std::min<UInt64>(pad, kPadWriteSize));
    result = FSWriteDontCache(fork.get(), &count, kZeros.data());
    pad -= static_cast<UInt64>(count);
  }
  if (result == noErr) {
    // The volume is flushed only after all padding is written, and its result is ignored.
    FlushVol(nullptr, file->vRefNum);
  } else {
    SetEOF(fork.get(), length);  // no partial padding is left behind
  }
  return First(result, fork.Close());
}

extern "C" OSErr FSpReadDataFork(const FSSpec *file, UInt32 offset, UInt32 end, Handle *outHandle) {
  return ReadForkOfSpec(file, offset, end, outHandle, false);
}

extern "C" OSErr FSpReadResourceFork(const FSSpec *file, UInt32 offset, UInt32 end,
                                     Handle *outHandle) {
  return ReadForkOfSpec(file, offset, end, outHandle, true);
}

extern "C" OSErr FSReadDataFork(const FSRef *ref, SInt64 offset, SInt64 end, Handle *outHandle) {
  if (ref == nullptr || outHandle == nullptr || offset < 0) return paramErr;
  OpenFile fork;
  if (const OSErr error = FSOpenFork(ref, 0, nullptr, fsRdPerm, fork.out()); error != noErr) {
    return error;
  }
  SInt64 length = 0;
  if (const OSErr error = FSGetForkSize(fork.get(), &length); error != noErr) return error;
  // A negative end is treated as 0, meaning read to the end of the fork.
  const OSErr result = ReadRange(fork.get(), length, offset, end < 0 ? 0 : end, outHandle);
  return First(result, fork.Close());
}

extern "C" OSErr FSpWriteDataFork(const FSSpec *file, UInt32 offset, const void *data, UInt32 count) {
  return WriteForkOfSpec(file, offset, data, count, false);
}

extern "C" OSErr FSpWriteResourceFork(const FSSpec *file, UInt32 offset, const void *data,
                                      UInt32 count) {
  return WriteForkOfSpec(file, offset, data, count, true);
}

extern "C" OSErr FSWriteDataFork(const FSRef *ref, SInt64 offset, const void *data, SInt64 count) {
  // A count of 0 with null data is allowed; it only cuts the fork at the clamped offset, so size
  // 100 with offset 30 leaves 30 bytes.
  if (ref == nullptr || count < 0 || offset < 0 || (count > 0 && data == nullptr)) return paramErr;
  OpenFile fork;
  if (const OSErr error = FSOpenFork(ref, 0, nullptr, fsWrPerm, fork.out()); error != noErr) {
    return error;
  }
  SInt64 size = 0;
  if (const OSErr error = FSGetForkSize(fork.get(), &size); error != noErr) return error;
  const SInt64 at = std::min(offset, size);
  // The bytes go in first and the fork is cut after them only then, so that a
  // failed write loses nothing that was there.
  ByteCount written = 0;
  OSErr result = FSWriteFork(fork.get(), fsFromStart, at, static_cast<ByteCount>(count), data, &written);
  if (result == noErr) result = FSSetForkSize(fork.get(), fsFromStart, at + count);
  return First(result, fork.Close());
}
