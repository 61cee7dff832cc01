/*
 * Creates files and folders named by an FSSpec or by a volume, folder and Pascal name. The triple
 * entry points first turn the name into an FSSpec and then take the FSSpec path. NewItemPath
 * insists nothing is there yet, the item is made exclusively on disk, and FinishNewItem writes its
 * companion. Files get their type and creator in the companion's Finder information; folders get
 * an empty companion and, when asked, their directory ID.
 */
#include "platform/files/item_creation.h"

#include "platform/core/big_endian.hpp"
#include "platform/core/lexical_path.hpp"
#include "platform/files/catalog.h"
#include "platform/files/companion_store.hpp"
#include "platform/files/errno_result.hpp"
#include "platform/files/item_locator.hpp"
#include "platform/files/named_items.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace vigil::files {
namespace {

// The path a new item of a triple takes; dupFNErr when something is there.
OSErr NewItemPath(const FSSpec *fileSpec, std::string *path) {
  if (fileSpec == nullptr) return paramErr;
  // The code relies on *path being filled even when the item is missing. fnfErr is the wanted
  // case, an existing item answers dupFNErr, and any other error passes through.
  const OSErr found = PathFromSpec(fileSpec, path);
  if (found == noErr) return dupFNErr;
  if (found != fnfErr) return found;
  return CheckNewItemName(LastPathComponent(*path));
}

// Gives a new item its companion: the Finder information asked for, and no
// leftover companion of an earlier item of the same name. On failure the new
// item is removed again, so that no item is left without what was asked.
OSErr FinishNewItem(const std::string &path, const Companion &companion, bool folder) {
  const OSErr result = StoreCompanion(path, companion);
  // On failure the item is removed with rmdir or unlink according to its kind, and the store's
  // error is still the answer.
  if (result != noErr) folder ? ::rmdir(path.c_str()) : ::unlink(path.c_str());
  return result;
}

OSErr SpecOf(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, FSSpec *fileSpec) {
  const OSErr made = FSMakeFSSpec(vRefNum, dirID, name, fileSpec);
  // A found item means the name is taken. fnfErr is treated as success, so the spec is used for
  // creation.
  if (made == noErr) return dupFNErr;
  return made == fnfErr ? OSErr{noErr} : made;
}

}  // namespace
}  // namespace vigil::files

using namespace vigil::files;

extern "C" OSErr FSpCreate(const FSSpec *fileSpec, OSType creator, OSType fileType, ScriptCode) {
  std::string path;
  if (const OSErr error = NewItemPath(fileSpec, &path); error != noErr) return error;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return ResultFromErrno(errno);
  ::close(fd);
  Companion companion;
  // The first four bytes of the Finder information hold the type and the next four the creator,
  // both big-endian.
  vigil::WriteBigEndian(companion.finderInfo.data(), fileType, 4);
  vigil::WriteBigEndian(companion.finderInfo.data() + 4, creator, 4);
  return FinishNewItem(path, companion, false);
}

extern "C" OSErr HCreate(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, OSType creator,
                         OSType fileType) {
  FSSpec fileSpec{};
  if (const OSErr error = SpecOf(vRefNum, dirID, fileName, &fileSpec); error != noErr) return error;
  return FSpCreate(&fileSpec, creator, fileType, smSystemScript);
}

extern "C" OSErr FSpDirCreate(const FSSpec *fileSpec, ScriptCode, SInt32 *createdDirID) {
  std::string path;
  if (const OSErr error = NewItemPath(fileSpec, &path); error != noErr) return error;
  if (::mkdir(path.c_str(), 0777) != 0) return ResultFromErrno(errno);
  if (const OSErr error = FinishNewItem(path, Companion{}, true); error != noErr) return error;
  if (createdDirID == nullptr) return noErr;
  struct stat status {};
  // The folder is looked up again only when the caller wants its directory ID.
  if (::lstat(path.c_str(), &status) != 0) return ResultFromErrno(errno);
  return FolderIDFromPath(path, status, createdDirID);
}

extern "C" OSErr DirCreate(SInt16 vRefNum, SInt32 parentDirID, ConstStr255Param directoryName,
                           SInt32 *createdDirID) {
  FSSpec fileSpec{};
  if (const OSErr error = SpecOf(vRefNum, parentDirID, directoryName, &fileSpec); error != noErr) {
    return error;
  }
  return FSpDirCreate(&fileSpec, smSystemScript, createdDirID);
}
