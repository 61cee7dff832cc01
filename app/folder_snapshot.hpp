// What a folder held at one check: each entry's name, size, modification time
// (nanoseconds) and inode, so that an edit inside a file, a rename and a
// replacement are seen even when the item count and the folder's own date stay
// the same. Entries are kept in one array sorted by inode with their names in
// one block of text, each name followed by a NUL: 32 bytes per entry beyond its
// name and that terminator.
#pragma once

#include "platform/core/base_types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vigil::app {

class FolderSnapshot {
 public:
  struct Entry {
    std::uint64_t inode;
    std::int64_t modifiedNanoseconds;
    std::uint64_t size;
    std::uint32_t nameOffset;
    std::uint16_t nameLength;  // a name is at most 255 bytes
    // Folders and files with several names: changes to them (inside a folder,
    // through another name) send the watched folder no change notice.
    bool readEveryCheck;
  };

  // Reads the entries directly inside the folder (companion files belong to
  // their items and are left out). An entry that vanishes while it is read is
  // left out too. Answers the file system's error when the folder cannot be read.
  // The previous snapshot of the folder, when there is one, tells how much room
  // to make (the arrays then hold up to an eighth more than the entries).
  static OSErr Take(const std::string &folderPath, FolderSnapshot *snapshot,
                    const FolderSnapshot *previous = nullptr);
  // Takes the snapshot again from the previous one of the same folder when only
  // the entries named in touched can have changed: reads the status of those
  // and of the entries read at every check, and no other. *changed is false
  // (and *snapshot left alone) when none of them differs from before.
  static OSErr Refresh(const std::string &folderPath, const FolderSnapshot &previous,
                       std::vector<std::string> touched, FolderSnapshot *snapshot, bool *changed);

  std::string_view name(const Entry &entry) const {
    return std::string_view(names_).substr(entry.nameOffset, entry.nameLength);
  }
  const std::vector<Entry> &entries() const { return entries_; }
  // Bytes held beyond the names, for those who watch the cost.
  std::size_t bytesPerEntry() const { return sizeof(Entry); }

 private:
  // Inode order; two names of one file (hard links) keep a fixed order by name.
  auto inodeOrder() const {
    return [this](const Entry &a, const Entry &b) {
      return a.inode != b.inode ? a.inode < b.inode : name(a) < name(b);
    };
  }

  std::vector<Entry> entries_;
  std::string names_;
};

// One difference between two snapshots, by name.
struct ContentChange {
  enum class Kind { kAdded, kRemoved, kModified, kRenamed, kReplaced };
  Kind kind;
  std::string name;
  std::string newName;  // for a rename
};

// The differences from before to after, in order of name: at most keep of them,
// with the number of all of them in *total.
std::vector<ContentChange> CompareSnapshots(const FolderSnapshot &before, const FolderSnapshot &after,
                                            std::size_t keep, std::size_t *total);

// Changes gathered over the checks since the reactions last ran: the first
// kKept of them, and how many there were in all.
class ContentChangeLog {
 public:
  static constexpr std::size_t kKept = 20;
  void add(std::vector<ContentChange> changes, std::size_t total);
  void clear() {
    kept_.clear();
    total_ = 0;
  }
  bool empty() const { return total_ == 0; }
  const std::vector<ContentChange> &kept() const { return kept_; }
  std::size_t total() const { return total_; }
  // One line per change kept, then "and N more." when there were more.
  std::vector<std::string> lines() const;

 private:
  std::vector<ContentChange> kept_;
  std::size_t total_ = 0;
};

}  // namespace vigil::app
