// One folder's items read at once for walks and catalog iterators: every entry
// comes from a single pass of getdents64 over the open folder, companions mark
// the items they belong to instead of being listed, and the items' status is
// read relative to the open folder, so a folder of any size costs one pass and
// one status call per item.
#pragma once

#include "platform/core/base_types.h"
#include "platform/files/listed_item.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace vigil::files {

enum class ListedStatus {
  kEvery,        // status of every item
  kFoldersOnly,  // status of folders (and of entries of unknown type) only
};

// Reads the folder at a path (a symbolic link there is not followed) and answers
// its items in name order (bytes compared). Items that vanish between the listing
// and their status call are left out. The file system's error when the folder
// cannot be opened or read.
OSErr ListFolder(const std::string &folderPath, ListedStatus status,
                 std::vector<ListedItem> *items);

// A folder whose items are listed, as the catalog names it.
struct ListedFolder {
  std::string path;  // canonical
  SInt16 vRefNum = 0;
  SInt32 dirID = 0;
  dev_t device = 0;
  // The file system lists each item with its own inode number (d_ino equals
  // st_ino), so an item's identity is known without a status call.
  bool listsInodes = false;
};

// The folder at a canonical path, named as the catalog names it.
OSErr DescribeListedFolder(const std::string &canonical, ListedFolder *folder);

// Gives an item listed without its status the status its listing implies: the
// folder's device, the listed inode and kind.
void AssumeListedStatus(const ListedFolder &folder, ListedItem *item);

// The path (written over the given string), triple and (for a folder) directory
// ID of an item listed in a folder, without a lookup per item: an item on the folder's device lies in it
// under its own name; another device's root (a mount point) goes the long way.
// The item must have its status.
OSErr DescribeListedItem(const ListedFolder &folder, const ListedItem &item, std::string *path,
                         FSSpec *fileSpec, SInt32 *folderID);

}  // namespace vigil::files
