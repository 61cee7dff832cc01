#include "app/folder_snapshot.hpp"

#include "platform/core/result_codes.h"
#include "platform/desktop/localized_strings.hpp"
#include "platform/files/folder_entries.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <span>
#include <system_error>
#include <thread>
#include <tuple>

namespace vigil::app {
namespace {

using Entry = FolderSnapshot::Entry;

// A closed-on-exit folder descriptor, for status calls relative to the folder.
class FolderDescriptor {
 public:
  explicit FolderDescriptor(const std::string &path)
      : fd_(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~FolderDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FolderDescriptor(const FolderDescriptor &) = delete;
  FolderDescriptor &operator=(const FolderDescriptor &) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

OSErr ErrorOfErrno(int error) {
  switch (error) {
    case ENOENT: return fnfErr;
    case ENOTDIR: return dirNFErr;
    case EACCES:
    case EPERM: return permErr;
    case ENOMEM: return memFullErr;
    default: return ioErr;
  }
}

// The size that marks an entry gone before its status was read (no real size
// comes near it: sizes are signed).
constexpr std::uint64_t kVanished = std::numeric_limits<std::uint64_t>::max();

// Each entry's inode, size and modification time, from one status call per
// entry: far the largest cost of a snapshot (several times that of reading the
// folder), so a large folder's entries are shared among a few threads. The
// calls are independent and each thread fills its own part of the array.
void ReadStatuses(int folder, const std::string &names, std::vector<Entry> &entries) {
  const auto read = [folder, &names](std::span<Entry> part) {
    for (Entry &entry : part) {
      struct stat status {};
      if (fstatat(folder, names.data() + entry.nameOffset, &status, AT_SYMLINK_NOFOLLOW) != 0) {
        entry.size = kVanished;
        continue;
      }
      entry.inode = static_cast<std::uint64_t>(status.st_ino);
      entry.modifiedNanoseconds =
          static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
      entry.size = static_cast<std::uint64_t>(status.st_size);
    }
  };
  // Below a few thousand entries a thread costs more than it saves; above, a
  // watch takes at most four of the machine's cores.
  constexpr std::size_t kEntriesPerThread = 4096;
  constexpr std::size_t kMostThreads = 4;
  const std::size_t threads = std::clamp<std::size_t>(
      std::min<std::size_t>(std::thread::hardware_concurrency(), entries.size() / kEntriesPerThread),
      1, kMostThreads);
  const std::span<Entry> all(entries);
  const std::size_t share = (all.size() + threads - 1) / threads;
  std::vector<std::jthread> helpers;
  std::size_t handedOut = share;  // the first share is this thread's own
  try {
    for (; handedOut < all.size(); handedOut += share) {
      helpers.emplace_back(read, all.subspan(handedOut, std::min(share, all.size() - handedOut)));
    }
  } catch (const std::system_error &) {
    // No thread to be had: this thread reads what was not handed out.
    read(all.subspan(handedOut));
  }
  read(all.first(std::min(share, all.size())));
}

// A name seen in only one of the two snapshots, with its entry.
struct Unmatched {
  std::string_view name;
  const Entry *entry;
};

bool ByName(const Unmatched &a, const Unmatched &b) { return a.name < b.name; }

}  // namespace

OSErr FolderSnapshot::Take(const std::string &folderPath, FolderSnapshot *snapshot) {
  FolderDescriptor folder(folderPath);
  if (folder.get() < 0) return ErrorOfErrno(errno);
  FolderSnapshot taken;
  taken.entries_.reserve(snapshot->entries_.size());
  taken.names_.reserve(snapshot->names_.size());
  // The names first, each terminated for the status calls that follow.
  const OSErr error = files::ForEachFolderEntry(folderPath, [&](const files::FolderEntry &item) {
    if (taken.names_.size() + item.name.size() + 1 > std::numeric_limits<std::uint32_t>::max()) {
      return false;
    }
    taken.entries_.push_back({0, 0, 0, static_cast<std::uint32_t>(taken.names_.size()),
                              static_cast<std::uint32_t>(item.name.size())});
    taken.names_ += item.name;
    taken.names_ += '\0';
    return true;
  });
  if (error != noErr) return error;
  ReadStatuses(folder.get(), taken.names_, taken.entries_);
  std::erase_if(taken.entries_, [](const Entry &entry) { return entry.size == kVanished; });
  // Two names of one file (hard links) keep a fixed order by name.
  std::sort(taken.entries_.begin(), taken.entries_.end(), [&taken](const Entry &a, const Entry &b) {
    return a.inode != b.inode ? a.inode < b.inode : taken.name(a) < taken.name(b);
  });
  *snapshot = std::move(taken);
  return noErr;
}

std::vector<ContentChange> CompareSnapshots(const FolderSnapshot &before, const FolderSnapshot &after,
                                            std::size_t keep, std::size_t *total) {
  // Both are in inode order: the same inode under the same name is the same
  // item (modified when its size or time moved), under another name a rename.
  // What is left over on either side is matched by name: a name whose inode
  // changed was replaced, the rest were added or removed.
  // Names stay views into the snapshots until the kept few are copied out.
  struct Found {
    ContentChange::Kind kind;
    std::string_view name;
    std::string_view newName;
  };
  std::vector<Found> changes;
  std::vector<Unmatched> removed;
  std::vector<Unmatched> added;
  const auto &old = before.entries();
  const auto &now = after.entries();
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < old.size() || j < now.size()) {
    if (j == now.size() || (i < old.size() && old[i].inode < now[j].inode)) {
      removed.push_back({before.name(old[i]), &old[i]});
      ++i;
    } else if (i == old.size() || now[j].inode < old[i].inode) {
      added.push_back({after.name(now[j]), &now[j]});
      ++j;
    } else {
      const std::string_view oldName = before.name(old[i]);
      const std::string_view newName = after.name(now[j]);
      if (oldName != newName) {
        changes.push_back({ContentChange::Kind::kRenamed, oldName, newName});
      } else if (old[i].size != now[j].size || old[i].modifiedNanoseconds != now[j].modifiedNanoseconds) {
        changes.push_back({ContentChange::Kind::kModified, newName, {}});
      }
      ++i;
      ++j;
    }
  }
  std::sort(removed.begin(), removed.end(), ByName);
  std::sort(added.begin(), added.end(), ByName);
  i = 0;
  j = 0;
  while (i < removed.size() || j < added.size()) {
    if (j == added.size() || (i < removed.size() && removed[i].name < added[j].name)) {
      changes.push_back({ContentChange::Kind::kRemoved, removed[i++].name, {}});
    } else if (i == removed.size() || added[j].name < removed[i].name) {
      changes.push_back({ContentChange::Kind::kAdded, added[j++].name, {}});
    } else {
      changes.push_back({ContentChange::Kind::kReplaced, added[j].name, {}});
      ++i;
      ++j;
    }
  }
  *total = changes.size();
  const auto kept = changes.begin() + static_cast<std::ptrdiff_t>(std::min(keep, changes.size()));
  std::partial_sort(changes.begin(), kept, changes.end(), [](const Found &a, const Found &b) {
    return std::tie(a.name, a.newName) < std::tie(b.name, b.newName);
  });
  std::vector<ContentChange> first;
  for (auto change = changes.begin(); change != kept; ++change) {
    first.push_back({change->kind, std::string(change->name), std::string(change->newName)});
  }
  return first;
}

void ContentChangeLog::add(std::vector<ContentChange> changes, std::size_t total) {
  total_ += total;
  for (ContentChange &change : changes) {
    if (kept_.size() == kKept) break;
    kept_.push_back(std::move(change));
  }
}

std::vector<std::string> ContentChangeLog::lines() const {
  using desktop::FormatWithString;
  using desktop::LocalizedString;
  std::vector<std::string> lines;
  for (const ContentChange &change : kept_) {
    switch (change.kind) {
      case ContentChange::Kind::kAdded:
        lines.push_back(FormatWithString(LocalizedString("Added: %s"), change.name));
        break;
      case ContentChange::Kind::kRemoved:
        lines.push_back(FormatWithString(LocalizedString("Removed: %s"), change.name));
        break;
      case ContentChange::Kind::kModified:
        lines.push_back(FormatWithString(LocalizedString("Modified: %s"), change.name));
        break;
      case ContentChange::Kind::kReplaced:
        lines.push_back(FormatWithString(LocalizedString("Replaced: %s"), change.name));
        break;
      case ContentChange::Kind::kRenamed:
        lines.push_back(
            FormatWithString(LocalizedString("Renamed: %s"), change.name + " \u2192 " + change.newName));
        break;
    }
  }
  if (total_ > kept_.size()) {
    lines.push_back(desktop::FormatWithInteger(LocalizedString("and %d more."),
                                               static_cast<long long>(total_ - kept_.size())));
  }
  return lines;
}

}  // namespace vigil::app
