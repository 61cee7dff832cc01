/*
 * Answers the classic volume queries from the volume table, statvfs and stat. Every query first
 * resolves a volume from a positive index, a name before a colon, or a reference number, where 0
 * means the volume of the current folder. FillVolumeFields then maps the mount's file-system
 * figures onto either parameter-block form, scaling block counts to fit 16 bits. Parameter-block
 * calls put their result in ioResult as well as returning it.
 */
#include "platform/files/volumes.h"

#include "platform/core/clock_count.hpp"
#include "platform/files/errno_result.hpp"
#include "platform/files/item_locator.hpp"
#include "platform/files/item_status.hpp"
#include "platform/files/volume_table.hpp"
#include "platform/text/mac_roman.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>
#include <functional>

namespace vigil::files {
namespace {

std::string FoldCase(std::string_view text) {
  std::string folded(text);
  for (char &c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

// A volume still mounted where the table saw it.
bool IsMounted(const Volume &volume) {
  // Comparing the device as well means a mount point that was unmounted, or mounted over by
  // another file system, no longer counts as the registered volume.
  struct stat status {};
  return ::stat(volume.mountPoint.c_str(), &status) == 0 && status.st_dev == volume.device;
}

// The volume holding the current folder, which stands for the default volume.
std::optional<Volume> DefaultVolume() {
  std::string folder;
  FSRef ref{};
  struct stat status {};
  // The resolved path and the device from the status filled for "." together pick the innermost
  // real mount holding the current folder.
  if (RefFromPath(".", &ref, &status) != noErr || PathFromRef(&ref, &folder) != noErr) {
    return std::nullopt;
  }
  return VolumeForPath(folder, status.st_dev);
}

OSErr VolumeByRefNum(SInt16 refNum, Volume *volume) {
  auto found = refNum == 0 ? DefaultVolume() : VolumeForRefNum(refNum);
  if (!found || !IsMounted(*found)) return nsvErr;
  *volume = *found;
  return noErr;
}

// The volume a name ("Name:" or "Name:more") or else a reference number names.
OSErr VolumeByNameOrRefNum(const unsigned char *name, SInt16 refNum, Volume *volume) {
  // A null or empty name, or one with nothing before its colon, falls through to the reference
  // number. A non-empty name that matches no mounted volume gives nsvErr without trying the
  // number.
  if (name != nullptr && name[0] != 0) {
    const std::string utf8 = text::MacRomanToUtf8({name + 1, name[0]});
    const size_t colon = utf8.find(':');
    // Each byte is lowered with std::tolower, so "small:" and "SMALL:more" both name the volume
    // "Small".
    const std::string volumeName = FoldCase(utf8.substr(0, colon));
    if (!volumeName.empty()) {
      for (const Volume &mounted : MountedVolumes()) {
        if (FoldCase(mounted.name) == volumeName) {
          *volume = mounted;
          return noErr;
        }
      }
      return nsvErr;
    }
  }
  return VolumeByRefNum(refNum, volume);
}

OSErr VolumeByIndex(SInt16 index, const unsigned char *name, SInt16 refNum, Volume *volume) {
  // Positive indexes are 1-based positions in MountedVolumes order. A negative index means by
  // name, then by number; 0 means by number alone.
  if (index > 0) {
    const std::vector<Volume> mounted = MountedVolumes();
    if (static_cast<size_t>(index) > mounted.size()) return nsvErr;
    *volume = mounted[index - 1];
    return noErr;
  }
  if (index < 0) return VolumeByNameOrRefNum(name, refNum, volume);
  return VolumeByRefNum(refNum, volume);
}

// A volume's name in Mac OS Roman; characters it lacks become '?'.
void StoreVolumeName(const std::string &utf8, unsigned char *out) {
  std::string roman;
  std::string_view rest = utf8;
  // A byte that does not start valid UTF-8 is skipped on its own and becomes '?', as does any
  // character Mac OS Roman lacks. Output stops at 255 bytes, the most a length byte allows.
  while (!rest.empty() && roman.size() < 255) {
    const auto decoded = text::DecodeUtf8(rest);
    const auto byte = decoded ? text::UnicodeToMacRoman(decoded->scalar) : std::nullopt;
    roman += byte ? static_cast<char>(*byte) : '?';
    rest.remove_prefix(decoded ? decoded->length : 1);
  }
  out[0] = static_cast<unsigned char>(roman.size());
  std::memcpy(out + 1, roman.data(), roman.size());
}

// Fills the volume fields shared by both forms of the volume query.
template <typename Block>
OSErr FillVolumeFields(Block *block) {
  Volume volume{};
  if (const OSErr error = VolumeByIndex(block->ioVolIndex, block->ioNamePtr, block->ioVRefNum,
                                        &volume);
      error != noErr) {
    return error;
  }
  struct statvfs space {};
  struct stat root {};
  if (::statvfs(volume.mountPoint.c_str(), &space) != 0 ||
      ::stat(volume.mountPoint.c_str(), &root) != 0) {
    return ResultFromErrno(errno);
  }
  uint64_t scale = 1;
  while (space.f_blocks / scale > 0xFFFF) scale *= 2;
  const uint64_t blockSize = static_cast<uint64_t>(space.f_frsize) * scale;

  block->ioVRefNum = volume.refNum;
  if (block->ioNamePtr != nullptr) StoreVolumeName(volume.name, block->ioNamePtr);
  block->ioVCrDate = ClockCountFromUnix(CreationTime(volume.mountPoint, root).tv_sec);
  block->ioVLsMod = ClockCountFromUnix(root.st_mtime);
  block->ioVAtrb = (space.f_flag & ST_RDONLY) != 0 ? static_cast<SInt16>(kHFSVolumeSoftwareLockMask)
                                                   : 0;
  block->ioVNmFls = 0;
  block->ioVBitMap = 0;
  block->ioAllocPtr = 0;
  block->ioVNmAlBlks = static_cast<UInt16>(space.f_blocks / scale);
  block->ioVAlBlkSiz = static_cast<UInt32>(std::min<uint64_t>(blockSize, UINT32_MAX));
  block->ioVClpSiz = block->ioVAlBlkSiz;
  block->ioAlBlSt = 0;
  block->ioVNxtCNID = 0;
  block->ioVFrBlk = static_cast<UInt16>(std::min<uint64_t>(space.f_bavail / scale, 0xFFFF));
  block->ioVSigWord = volume.fsType == "hfsplus" ? kHFSPlusSigWord : 0;
  block->ioVDrvInfo = 0;
  block->ioVDRefNum = -1;  // mounted volumes are never off line
  block->ioVFSID = 0;
  block->ioVBkUp = 0;
  block->ioVSeqNum = 0;
  block->ioVWrCnt = 0;
  block->ioVFilCnt = 0;
  block->ioVDirCnt = 0;
  std::memset(block->ioVFndrInfo, 0, sizeof block->ioVFndrInfo);
  // Only the extended block has byte totals. They are taken unscaled from the fragment size, so
  // they stay exact where the 16-bit block counts lose precision.
  if constexpr (std::is_same_v<Block, XVolumeParam>) {
    block->ioVTotalBytes = static_cast<UInt64>(space.f_blocks) * space.f_frsize;
    block->ioVFreeBytes = static_cast<UInt64>(space.f_bavail) * space.f_frsize;
  }
  return noErr;
}

template <typename Block>
OSErr AnswerVolumeQuery(Block *block) {
  if (block == nullptr) return paramErr;
  const OSErr result = FillVolumeFields(block);
  block->ioResult = result;
  return result;
}

}  // namespace
}  // namespace vigil::files

namespace vigil::files {
namespace {

// The BSD name of a volume's device ("sda1" for /dev/sda1), kept for the
// process's life as the answer's pointer is; null when no device is mounted.
const char *DeviceName(const Volume &volume) {
  // Each source maps to one stored name that lives for the rest of the process, so the pointer
  // handed out in vMDeviceID stays valid. try_emplace keeps the first entry for a repeated source,
  // and the mutex guards the shared map.
  constexpr std::string_view kDevices = "/dev/";
  if (!volume.source.starts_with(kDevices)) return nullptr;
  static std::mutex mutex;
  static std::map<std::string, std::string> names;
  std::lock_guard lock(mutex);
  return names.try_emplace(volume.source, volume.source.substr(kDevices.size())).first->second.c_str();
}

}  // namespace
}  // namespace vigil::files

using namespace vigil::files;

extern "C" OSErr PBHGetVInfoSync(HParmBlkPtr paramBlock) {
  // Passes the volume member of the union, so one template fills both the short and the extended
  // forms; a null block becomes null and gives paramErr.
  return AnswerVolumeQuery(paramBlock == nullptr ? nullptr : &paramBlock->volumeParam);
}

extern "C" OSErr PBXGetVolInfoSync(XVolumeParamPtr paramBlock) {
  return AnswerVolumeQuery(paramBlock);
}

extern "C" OSErr PBHGetVolParmsSync(HParmBlkPtr paramBlock) {
  if (paramBlock == nullptr) return paramErr;
  HIOParam &io = paramBlock->ioParam;
  Volume volume{};
  // A null buffer or a negative requested count is refused before any volume lookup, but ioResult
  // still receives paramErr.
  OSErr result = io.ioBuffer == nullptr || io.ioReqCount < 0 ? paramErr : noErr;
  if (result == noErr) result = VolumeByNameOrRefNum(io.ioNamePtr, io.ioVRefNum, &volume);
  if (result == noErr) {
    GetVolParmsInfoBuffer parms{};
    parms.vMVersion = 4;
    parms.vMMaxNameLength = 255;
    parms.vMDeviceID = const_cast<char *>(DeviceName(volume));
    if (IsNetworkFileSystem(volume.fsType)) {
      // A stand-in for the server's address: non-zero and stable for the server.
      parms.vMServerAdr = static_cast<SInt32>(std::hash<std::string>{}(volume.source) | 1);
    }
    // Copies at most the requested count, so a shorter buffer gets a prefix of the reply, and
    // ioActCount reports its length. Local volumes keep vMServerAdr at 0 from the zeroed reply.
    io.ioActCount = static_cast<SInt32>(std::min<size_t>(io.ioReqCount, sizeof parms));
    std::memcpy(io.ioBuffer, &parms, static_cast<size_t>(io.ioActCount));
  }
  io.ioResult = result;
  return result;
}

extern "C" OSErr FlushVol(ConstStr63Param volName, SInt16 vRefNum) {
  Volume volume{};
  if (const OSErr error = VolumeByNameOrRefNum(volName, vRefNum, &volume); error != noErr) {
    return error;
  }
  const int fd = ::open(volume.mountPoint.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return ResultFromErrno(errno);
  const int synced = ::syncfs(fd);
  // Saved before close, which may change errno.
  const int error = errno;
  ::close(fd);
  return synced == 0 ? OSErr{noErr} : ResultFromErrno(error);
}

extern "C" OSErr FSGetVolumeInfo(SInt16 volume, UInt32 volumeIndex, SInt16 *actualVolume,
                                 HFSUniStr255 *volumeName, FSRef *rootDirectory) {
  Volume found{};
  // An invalid reference number selects the index walk. Index 0 and anything above 0x7FFF are
  // refused, because as an SInt16 they would not be a positive index.
  const OSErr error =
      volume == static_cast<SInt16>(kFSInvalidVolumeRefNum)
          ? (volumeIndex == 0 || volumeIndex > 0x7FFF
                 ? static_cast<OSErr>(nsvErr)
                 : VolumeByIndex(static_cast<SInt16>(volumeIndex), nullptr, 0, &found))
          : VolumeByRefNum(volume, &found);
  if (error != noErr) return error;
  if (actualVolume != nullptr) *actualVolume = found.refNum;
  if (volumeName != nullptr) {
    // A name that fails conversion to UTF-16 comes back empty; a longer name is cut to 255 units.
    const std::u16string name = vigil::text::Utf8ToUtf16(found.name).value_or(u"");
    volumeName->length = static_cast<UInt16>(std::min<size_t>(name.size(), 255));
    std::copy_n(name.begin(), volumeName->length, volumeName->unicode);
  }
  // The error from resolving the root becomes the result, after the other outputs have already
  // been filled.
  if (rootDirectory != nullptr) return RefFromPath(found.mountPoint, rootDirectory);
  return noErr;
}
