// One item of a folder as a listing answers it: its name, what the folder's
// entry tells of it, and its status once read.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <string>

namespace vigil::files {

struct ListedItem {
  std::string name;
  ino_t inode = 0;
  unsigned char type = 0;     // DT_DIR, DT_REG, DT_LNK..., DT_UNKNOWN
  bool hasCompanion = false;  // a "._NAME" file stands beside it
  bool hasStatus = false;
  struct stat status {};      // lstat form, when hasStatus
  timespec created{};         // birth time where recorded, else modification time
};

}  // namespace vigil::files
