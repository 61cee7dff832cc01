/*
 * Moves an item into another folder of the same volume under its own name. The triple, name and
 * reference entry points each resolve the item and the destination to host paths and stat records,
 * then share MoveItem. MoveItem rejects non-folders, other devices and moves of a folder into
 * itself. A destination inside a trash goes through MoveIntoTrash; any other goes through
 * RenameWithCompanion.
 */
#include "platform/files/catalog_moves.h"

#include "platform/core/lexical_path.hpp"
#include "platform/files/companion_store.hpp"
#include "platform/files/item_locator.hpp"
#include "platform/files/named_items.hpp"
#include "platform/files/trash_entries.hpp"
#include "platform/files/trash_locations.hpp"

#include <sys/stat.h>

#include <string>

namespace vigil::files {
namespace {

// Checks are made in order: the destination is a folder, it is on the item's device, and a folder
// is not moved into itself. newPath receives the item's new path.
OSErr MoveItem(const std::string &from, const struct stat &status, const std::string &folder,
               const struct stat &folderStatus, std::string *newPath) {
  if (!S_ISDIR(folderStatus.st_mode)) return dirNFErr;
  // Different st_dev values mean different file systems, where a rename cannot move the item.
  if (status.st_dev != folderStatus.st_dev) return badMovErr;
  std::string resolvedFolder;
  // The destination is compared in its resolved form, so a destination reached through another
  // spelling of the path is still caught below.
  if (const OSErr error = ResolvedPath(folder, &resolvedFolder); error != noErr) return error;
  // The "/" suffix keeps a sibling such as "/a/box2" from matching a folder "/a/box", while
  // "/a/box/inner" does match.
  if (S_ISDIR(status.st_mode) &&
      (resolvedFolder == from || resolvedFolder.starts_with(from + "/"))) {
    return badMovErr;  // a folder cannot go inside itself
  }
  // A destination that is a trash folder hands the move to the trash code, which uses the item's
  // own name.
  if (const auto trash = TrashOfFilesFolder(resolvedFolder)) {
    return MoveIntoTrash(from, *trash, TrashNaming::kOwnName, newPath);
  }
  *newPath = JoinPath(resolvedFolder, LastPathComponent(from));
  // Moving an item into the folder it is already in does nothing and succeeds.
  if (*newPath == from) return noErr;
  return RenameWithCompanion(from, *newPath);
}

// Wraps MoveItem for the calls that do not report the new path.
OSErr MoveToPath(const std::string &from, const struct stat &status, const std::string &folder,
                 const struct stat &folderStatus) {
  std::string newPath;
  return MoveItem(from, status, folder, folderStatus, &newPath);
}

}  // namespace
}  // namespace vigil::files

using namespace vigil::files;

// newDirID and newName together name the destination folder, which is resolved like any other
// named item.
extern "C" OSErr CatMove(SInt16 vRefNum, SInt32 dirID, ConstStr255Param oldName, SInt32 newDirID,
                         ConstStr255Param newName) {
  std::string from, folder;
  struct stat status {}, folderStatus {};
  if (const OSErr error = NamedItemPath(vRefNum, dirID, oldName, &from, &status); error != noErr) {
    return error;
  }
  if (const OSErr error = NamedItemPath(vRefNum, newDirID, newName, &folder, &folderStatus);
      error != noErr) {
    // A destination that cannot be found answers dirNFErr rather than fnfErr, since it names a
    // folder.
    return error == fnfErr ? OSErr{dirNFErr} : error;
  }
  return MoveToPath(from, status, folder, folderStatus);
}

extern "C" OSErr FSpCatMove(const FSSpec *source, const FSSpec *dest) {
  if (source == nullptr || dest == nullptr) return paramErr;
  std::string from, folder;
  struct stat status {}, folderStatus {};
  if (const OSErr error = PathFromSpec(source, &from, &status); error != noErr) return error;
  if (const OSErr error = PathFromSpec(dest, &folder, &folderStatus); error != noErr) {
    return error == fnfErr ? OSErr{dirNFErr} : error;
  }
  return MoveToPath(from, status, folder, folderStatus);
}

// Unlike the other two calls, errors resolving the destination reference are returned as they are.
extern "C" OSErr FSMoveObject(const FSRef *ref, const FSRef *destDirectory, FSRef *newRef) {
  std::string from, folder;
  struct stat status {}, folderStatus {};
  if (const OSErr error = PathFromRef(ref, &from, &status); error != noErr) return error;
  if (const OSErr error = PathFromRef(destDirectory, &folder, &folderStatus); error != noErr) {
    return error;
  }
  std::string newPath;
  if (const OSErr error = MoveItem(from, status, folder, folderStatus, &newPath); error != noErr) {
    return error;
  }
  // The new reference is built only after a successful move and only if asked for; an error
  // building it is returned even though the item has already moved.
  return newRef != nullptr ? RefFromPath(newPath, newRef) : OSErr{noErr};
}
