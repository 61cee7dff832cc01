/*
 * Opens data forks named by volume, folder and name, numbers them through the open-fork table, and
 * answers file control block queries. OpenNamedFork resolves the name to a path and status, then
 * hands off to OpenDataFork or OpenResourceFork. The permission check runs before any open. Once a
 * descriptor exists, NumberOpenFork owns it and closes it when no number is free. PBGetFCBInfoSync
 * picks a fork by number or by index, and FillFCB fills the block from fstat, the fork's current
 * path, and its length and mark.
 */
#include "platform/files/open_forks.h"

#include "platform/files/errno_result.hpp"
#include "platform/files/fork_access.hpp"
#include "platform/files/item_locator.hpp"
#include "platform/files/item_status.hpp"
#include "platform/files/named_items.hpp"
#include "platform/files/open_fork_table.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace vigil::files {
namespace {

// The block's fields are SInt32, so larger values saturate instead of wrapping negative: 3 GiB
// becomes 2147483647.
SInt32 Clamp(uint64_t value) { return static_cast<SInt32>(std::min<uint64_t>(value, INT32_MAX)); }

OSErr FillFCB(SInt16 refNum, const OpenFork &fork, FCBPBRec *block) {
  struct stat status {};
  if (::fstat(fork.fd, &status) != 0) return ResultFromErrno(errno);
  FSSpec fileSpec{};
  // The folder and volume come from CurrentPath(fork), not from the path stored at open time.
  if (const OSErr error = SpecFromCanonicalPath(CurrentPath(fork), &fileSpec); error != noErr) {
    return error;
  }
  block->ioRefNum = refNum;
  // Only the low 32 bits of the inode are kept, reinterpreted as signed.
  block->ioFCBFlNm = static_cast<SInt32>(static_cast<UInt32>(status.st_ino));
  uint64_t length = 0;
  uint64_t mark = 0;
  if (const OSErr error = ForkLength(fork, &length); error != noErr) return error;
  if (ForkMark(fork, &mark) != noErr) mark = 0;  // a stream has no position
  block->ioFCBFlags = static_cast<UInt16>((fork.writable ? kioFCBWriteMask : 0) |
                                          (fork.resource ? kioFCBResourceMask : 0));
  block->ioFCBStBlk = 0;
  block->ioFCBEOF = Clamp(length);
  // Physical length is the logical length for a resource fork. For a data fork it is the allocated
  // 512-byte blocks: 8 blocks gives 4096.
  block->ioFCBPLen = Clamp(fork.resource ? length : static_cast<uint64_t>(status.st_blocks) * 512);
  block->ioFCBCrPs = Clamp(mark);
  block->ioFCBVRefNum = fileSpec.vRefNum;
  block->ioFCBClpSiz = 0;
  block->ioFCBParID = fileSpec.parID;
  // This copies the length byte plus the name, so ioNamePtr must have room for up to 256 bytes.
  if (block->ioNamePtr != nullptr) std::memcpy(block->ioNamePtr, fileSpec.name, fileSpec.name[0] + 1u);
  return noErr;
}

}  // namespace

OSErr CheckOpenPermission(const struct stat &status, SInt8 permission) {
  if (S_ISDIR(status.st_mode)) return notAFileErr;
  const bool wantsWrite = permission != fsRdPerm;
  // Only a write request other than fsCurPerm is refused on a locked file. fsCurPerm passes here,
  // and OpenDataFork then opens it read-only. Folders are refused whatever the permission.
  return wantsWrite && IsLocked(status) && permission != fsCurPerm ? OSErr{fLckdErr} : OSErr{noErr};
}

OSErr NumberOpenFork(const OpenFork &fork, SInt16 *refNum) {
  const auto number = AddOpenFork(fork);
  if (!number) {
    ::close(fork.fd);
    return tmfoErr;
  }
  *refNum = *number;
  return noErr;
}

OSErr OpenDataFork(const std::string &path, const struct stat &status, SInt8 permission,
                   SInt16 *refNum) {
  if (const OSErr error = CheckOpenPermission(status, permission); error != noErr) return error;
  const bool wantsWrite = permission != fsRdPerm;
  int fd = -1;
  bool writable = false;
  // Only fsRdPerm and fsCurPerm fall back to read-only. If fsRdWrPerm fails with EACCES, the error
  // comes from that failed open.
  if (wantsWrite && !IsLocked(status)) {
    fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    writable = fd >= 0;
  }
  if (fd < 0 && (permission == fsRdPerm || permission == fsCurPerm)) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) return ResultFromErrno(errno);
  // The key comes from the status read before the open, and the path is kept as given.
  return NumberOpenFork({fd, {status.st_dev, status.st_ino}, path, writable}, refNum);
}

OSErr OpenNamedFork(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, SInt8 permission,
                    SInt16 *refNum, bool resource) {
  if (refNum == nullptr) return paramErr;
  std::string path;
  struct stat status {};
  if (const OSErr error = NamedItemPath(vRefNum, dirID, fileName, &path, &status); error != noErr) {
    return error;
  }
  return resource ? OpenResourceFork(path, status, permission, refNum)
                  : OpenDataFork(path, status, permission, refNum);
}

}  // namespace vigil::files

using namespace vigil::files;

extern "C" OSErr HOpenDF(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName,
                         SInt8 permission, SInt16 *refNum) {
  return OpenNamedFork(vRefNum, dirID, fileName, permission, refNum, false);
}

extern "C" OSErr FSpOpenDF(const FSSpec *fileSpec, SInt8 permission, SInt16 *refNum) {
  if (fileSpec == nullptr) return paramErr;
  return HOpenDF(fileSpec->vRefNum, fileSpec->parID, fileSpec->name, permission, refNum);
}

extern "C" OSErr FSClose(SInt16 refNum) { return CloseFork(refNum); }

extern "C" OSErr PBGetFCBInfoSync(FCBPBPtr paramBlock) {
  if (paramBlock == nullptr) return paramErr;
  SInt16 refNum = paramBlock->ioRefNum;
  OSErr result = noErr;
  // The index is 1-based over the numbers in increasing order: index 2 with {1, 3, 7} open picks
  // 3. Zero or a negative index uses ioRefNum.
  if (paramBlock->ioFCBIndx > 0) {
    const std::vector<SInt16> numbers = OpenForkNumbers();
    if (static_cast<size_t>(paramBlock->ioFCBIndx) > numbers.size()) {
      result = fnOpnErr;
    } else {
      refNum = numbers[paramBlock->ioFCBIndx - 1];
    }
  }
  if (result == noErr) {
    const auto fork = OpenForkOf(refNum);
    result = fork ? FillFCB(refNum, *fork, paramBlock) : OSErr{rfNumErr};
  }
  // The result is both stored in the block and returned.
  paramBlock->ioResult = result;
  return result;
}

extern "C" OSErr PBFlushFileSync(HParmBlkPtr paramBlock) {
  if (paramBlock == nullptr) return paramErr;
  const auto fork = OpenForkOf(paramBlock->ioParam.ioRefNum);
  // A number that is not open keeps rfNumErr and is never flushed.
  OSErr result = rfNumErr;
  if (fork) result = FlushFork(*fork);
  paramBlock->ioParam.ioResult = result;
  return result;
}
