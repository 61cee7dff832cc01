/*
 * Makes files from resources and raw data. The routines write a picture's data after a zeroed
 * header, find a file by type and creator in a standard folder, and build a file whose forks are
 * copied from resources of the current resource file. DataForkWriter opens an existing file's data
 * fork by path for writing. CopyResourceTo fetches a temporary copy of a resource, passes its
 * bytes to a store routine and disposes of the copy. BuildFileFromResourcesInSpecialFolder chooses
 * the folder and the name, decides what happens to an existing file, then calls
 * FSpBuildFileFromResources.
 */
#include "lib/files/files_from_resources.h"

#include "lib/files/finder_info.h"
#include "lib/resources/resource_editing.h"
#include "lib/resources/temporary_resources.h"
#include "platform/core/four_char_code.h"
#include "platform/files/catalog.h"
#include "platform/files/catalog_changes.h"
#include "platform/files/errno_result.hpp"
#include "platform/files/item_changes.h"
#include "platform/files/item_locator.hpp"
#include "platform/files/standard_folders.h"
#include "platform/memory/handles.h"
#include "platform/resources/resource_fork_store.hpp"
#include "platform/resources/resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <span>
#include <string>

namespace {

constexpr OSType kPictureType = VIGIL_FOUR_CHAR_CODE('P', 'I', 'C', 'T');
constexpr OSType kPictureCreator = VIGIL_FOUR_CHAR_CODE('t', 't', 'x', 't');
constexpr ScriptCode kSystemScript = -2;
// The number of zero bytes written before a picture's data.
constexpr size_t kPictureHeader = 512;

// An open data fork of an existing file, written from its start.
class DataForkWriter {
 public:
  // Refuses a folder with fnfErr and a file whose owner write bit is off with fLckdErr, before any
  // open is tried. error() must be checked before Write is used. Without truncation, bytes past
  // the end of what is written stay in the file.
  DataForkWriter(const FSSpec *file, bool truncate) {
    std::string path;
    struct stat status {};
    error_ = vigil::files::PathFromSpec(file, &path, &status);
    if (error_ != noErr) return;
    if (S_ISDIR(status.st_mode)) {
      error_ = fnfErr;
      return;
    }
    if ((status.st_mode & S_IWUSR) == 0) {
      error_ = fLckdErr;
      return;
    }
    fd_ = open(path.c_str(), O_WRONLY | O_CLOEXEC | (truncate ? O_TRUNC : 0));
    if (fd_ < 0) error_ = vigil::files::ResultFromErrno(errno);
  }
  ~DataForkWriter() {
    if (fd_ >= 0) close(fd_);
  }
  DataForkWriter(const DataForkWriter &) = delete;
  DataForkWriter &operator=(const DataForkWriter &) = delete;

  OSErr error() const { return error_; }

  OSErr Write(std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
      const ssize_t written = write(fd_, bytes.data(), bytes.size());
      // Interrupted writes are retried and short writes continue with the rest of the span. Write
      // returns only once every byte is out or an error occurs.
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) return vigil::files::ResultFromErrno(errno);
      bytes = bytes.subspan(static_cast<size_t>(written));
    }
    return noErr;
  }

  OSErr Close() {
    // The descriptor is cleared before closing, so the destructor never closes it a second time,
    // even when this close fails.
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0 ? OSErr(noErr) : vigil::files::ResultFromErrno(errno);
  }

 private:
  int fd_ = -1;
  OSErr error_ = noErr;
};

std::span<const uint8_t> BytesOf(Handle h) {
  const Size size = GetHandleSize(h);
  // A handle of zero or negative size gives an empty span, and nothing is written.
  if (size <= 0) return {};
  return {reinterpret_cast<const uint8_t *>(*h), static_cast<size_t>(size)};
}

// Copies the current resource file's (type, id) into one of the file's forks.
template <typename Store>
OSErr CopyResourceTo(ResType type, SInt16 id, Store store) {
  Handle copy = nullptr;
  if (const OSErr error = Get1TempResource(type, id, &copy); error != noErr) return error;
  const OSErr error = store(BytesOf(copy));
  // The copy is disposed of whether or not the store succeeded.
  DisposeHandle(copy);
  return error;
}

// The name a resource gives the file: its own, when it has one.
OSErr ResourceName(ResType type, SInt16 id, Str255 name) {
  if (const OSErr error = Get1ResourceName(type, id, name); error != noErr) return error;
  // A resource without a name names no file (an empty name would be the folder).
  return name[0] == 0 ? OSErr(bdNamErr) : OSErr(noErr);
}

}  // namespace

extern "C" {

OSErr FSpWritePictureFile(const FSSpec *file, Handle picture) {
  if (file == nullptr || picture == nullptr) return paramErr;
  // Held in an optional so that the writer can be rebuilt after the file is created. emplace
  // destroys the earlier writer, closing its descriptor.
  std::optional<DataForkWriter> fork;
  fork.emplace(file, false);
  if (fork->error() != noErr) {
    // Any open failure triggers creation, not only a missing file. Creation's own error comes back
    // through ResError.
    FSpCreateResFile(file, kPictureCreator, kPictureType, kSystemScript);
    if (const OSErr error = ResError(); error != noErr) return error;
    fork.emplace(file, false);
    if (fork->error() != noErr) return fork->error();
  }
  const uint8_t header[kPictureHeader] = {};
  // There is no truncation here, so an existing longer file keeps its bytes beyond the new data.
  OSErr error = fork->Write(header);
  if (error == noErr) {
    // The handle's state is saved and restored, so a handle the caller left unlocked is unlocked
    // again afterwards.
    const SInt8 state = HGetState(picture);
    HLock(picture);
    error = fork->Write(BytesOf(picture));
    HSetState(picture, state);
  }
  const OSErr closed = fork->Close();
  // A write error takes precedence over a close error.
  return error != noErr ? error : closed;
}

OSErr FindSpecialFolderFile(OSType folderType, OSType fileType, OSType creator,
                            FSSpec *outFile) {
  if (outFile == nullptr) return paramErr;
  SInt16 vRefNum = 0;
  SInt32 dirID = 0;
  if (const OSErr error = FindFolder(kOnSystemDisk, folderType, kDontCreateFolder, &vRefNum,
                                     &dirID);
      error != noErr) {
    return error;
  }
  outFile->vRefNum = vRefNum;
  outFile->parID = dirID;
  // Indexing from 1 walks the folder's items in turn, and a type or creator of 0 matches any. Each
  // lookup fills outFile->name, so on a match outFile already names the file. The loop ends only
  // on a match or on the error of PBGetCatInfoSync, which is returned.
  for (SInt16 index = 1;; ++index) {
    CInfoPBRec record{};
    record.hFileInfo.ioNamePtr = outFile->name;
    record.hFileInfo.ioVRefNum = vRefNum;
    record.hFileInfo.ioDirID = dirID;
    record.hFileInfo.ioFDirIndex = index;
    if (const OSErr error = PBGetCatInfoSync(&record); error != noErr) return error;
    const FInfo &info = record.hFileInfo.ioFlFndrInfo;
    if ((fileType == 0 || info.fdType == fileType) && (creator == 0 || info.fdCreator == creator)) {
      return noErr;
    }
  }
}

OSErr FSpBuildFileFromResources(ResType rType, SInt16 rID, ResType dType, SInt16 dID, UInt32,
                                OSType fileType, OSType creator, const FSSpec *file) {
  if (file == nullptr) return paramErr;
  // Made with an empty resource fork either way: a file without resources has
  // no stored fork. An existing file is written over.
  FSpCreateResFile(file, creator, fileType, kSystemScript);
  // A type of 0 skips this fork, and the same goes for dType below.
  if (rType != 0) {
    const OSErr error = CopyResourceTo(rType, rID, [file](std::span<const uint8_t> bytes) {
      std::string path;
      const OSErr located = vigil::files::PathFromSpec(file, &path);
      return located != noErr ? located : vigil::resources::StoreResourceFork(path, bytes);
    });
    if (error != noErr) return error;
  }
  if (dType != 0) {
    const OSErr error = CopyResourceTo(dType, dID, [file](std::span<const uint8_t> bytes) {
      // The data fork is truncated, so it ends up holding exactly the resource's bytes.
      DataForkWriter fork(file, true);
      if (fork.error() != noErr) return fork.error();
      const OSErr written = fork.Write(bytes);
      const OSErr closed = fork.Close();
      return written != noErr ? written : closed;
    });
    if (error != noErr) return error;
  }
  // The Finder display is refreshed only after both copies have succeeded.
  FSpRefreshFinderDisplay(file, true);
  return noErr;
}

OSErr BuildFileFromResourcesInSpecialFolder(ResType rType, SInt16 rID, ResType dType,
                                            SInt16 dID, UInt32 flags, OSType fileType,
                                            OSType creator, SInt16 vRefNum, OSType folderType,
                                            ConstStr255Param name) {
  SInt16 folderVRefNum = 0;
  SInt32 folderID = 0;
  // The folder is created when missing, on the volume the caller names.
  OSErr error = FindFolder(vRefNum, folderType, kCreateFolder, &folderVRefNum, &folderID);
  if (error != noErr) return error;
  Str255 resourceName;
  // Without a name, the resource-fork resource's name is tried first, then the data resource's
  // name. When both types are 0, the answer stays resNotFound.
  if (name == nullptr) {
    error = resNotFound;
    if (rType != 0) error = ResourceName(rType, rID, resourceName);
    if (error != noErr && dType != 0) error = ResourceName(dType, dID, resourceName);
    if (error != noErr) return error;
    name = resourceName;
  }
  FSSpec file{};
  error = FSMakeFSSpec(folderVRefNum, folderID, name, &file);
  // noErr means a file of that name already exists. fnfErr still leaves a spec that can be used
  // for a new file.
  if (error == noErr) {
    // Replace unlocks and deletes the old file, so a fresh file is built; a failed delete is
    // returned. Write-over keeps the existing file. Without either flag, an existing file gives
    // dupFNErr.
    if ((flags & kReplaceExistingFile) != 0) {
      FSpRstFLock(&file);
      if ((error = FSpDelete(&file)) != noErr) return error;
    } else if ((flags & kWriteOverExistingFile) == 0) {
      return dupFNErr;
    }
  } else if (error != fnfErr) {
    return error;
  }
  return FSpBuildFileFromResources(rType, rID, dType, dID, flags, fileType, creator, &file);
}

}  // extern "C"
