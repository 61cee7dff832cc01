// The names of a folder's entries that changed since the last look, from the
// kernel's change notices (inotify), so that a watch can read the status of
// those entries only rather than of every entry of a large folder.
//
// The notices only narrow what is read again; they are complete only on a
// local file system (no notices come from other machines), while the watch is
// on the very folder examined, and while the kernel's queue has not
// overflowed. Some changes carry no notice to the folder's watch: changes
// inside a subfolder, writes through a hard link in another folder, writes
// through a memory map until the file is unmapped. Callers read such entries
// at every look and the whole folder now and then.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace vigil::files {

class FolderChangeHints {
 public:
  FolderChangeHints() = default;
  ~FolderChangeHints() { Stop(); }
  FolderChangeHints(const FolderChangeHints &) = delete;
  FolderChangeHints &operator=(const FolderChangeHints &) = delete;

  // Starts watching the folder at a path, which must still be the one with that
  // device and inode; notices already queued are dropped. False when it cannot
  // be watched (no notices on this system, a limit reached, the folder moved).
  bool Watch(const std::string &folderPath, dev_t device, ino_t inode);
  void Stop();
  // Whether the folder with that device and inode is the one watched.
  bool IsWatching(dev_t device, ino_t inode) const;

  // Appends the names of the entries touched since the last call (a name may
  // come more than once). False when the notices since then cannot be trusted:
  // the queue overflowed, the folder was moved, removed or unmounted, or
  // nothing is watched. The caller must then read the whole folder (and
  // watch again).
  bool Collect(std::vector<std::string> *names);

 private:
  int notices_ = -1;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  bool trusted_ = false;
};

}  // namespace vigil::files
